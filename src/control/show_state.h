#pragma once
// The one record of the intro's mutable state. It lives for the whole run,
// starts with the values below and is never re-initialised; each field is
// written only by the stage that owns it.

#include <array>
#include <cstdint>
#include <span>

#include "platform/vga/palette.h"

namespace unchained {

struct ShowState {
  // Program driver.
  std::uint8_t FadeLevel = 0;                  // 0 black .. 63 full palette
  std::span<const std::uint8_t> exit_message;  // $-terminated; the report unless the check failed

  // Keyboard controls.
  std::uint8_t bar_spacing = 4;  // always even; bars lie bar_spacing / 2 table entries apart

  // Frame sequencer.
  std::uint16_t page_toggle = 0;
  std::uint16_t back_page_offset = 0;

  // Glyph scroller.
  std::span<const std::uint8_t> scroll_text;
  std::uint16_t text_pointer = 0;
  std::uint16_t text_restart = 0;
  std::uint16_t ScrollPosition = 0;
  std::uint8_t glyph_countdown = 1;
  std::array<std::uint8_t, 65536> ScrollStrip{};  // every offset taken modulo 65536

  // Water reflection.
  std::uint8_t ripple_index = 0;
  std::uint8_t ripple_countdown = 4;

  // Palette composer.
  std::uint8_t bar_phase = 0;
  Palette WorkingPalette{};
};

}  // namespace unchained
