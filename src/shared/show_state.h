#pragma once
// The one record of the intro's mutable state. It lives for the whole run,
// starts with the values below and is never re-initialised. Each field is
// written by the stage named above it and by no other, with two stated
// exceptions: the loader screen's member chord sets scroll_text,
// text_pointer and text_restart before the show starts, and scene
// preparation lays down the WorkingPalette (black) and the ScrollStrip
// (index 16h) once, before the first frame. Every other stage only reads.

#include <array>
#include <cstdint>
#include <span>

#include "platform/vga/palette.h"

namespace unchained {

struct ShowState {
  // Program driver. exit_message starts as the exit report's template
  // (set by the driver when it is wired) and changes only to the
  // integrity failure text.
  std::uint8_t FadeLevel = 0;                  // 0 black .. 63 full palette
  std::span<const std::uint8_t> exit_message;  // $-terminated

  // Keyboard handler (dispatch_keys).
  std::uint8_t bar_spacing = 4;  // always even; bars lie bar_spacing / 2 table entries apart

  // Frame sequencer (flip_pages); read by the scroller and the reflection.
  std::uint16_t page_toggle = 0;
  std::uint16_t back_page_offset = 0;

  // Glyph scroller. scroll_text starts as the main text (set by the
  // scroller when it is wired); the member chord may switch it, with
  // text_pointer and text_restart, before the show. ScrollPosition is read
  // by the exit report as the frame count.
  std::span<const std::uint8_t> scroll_text;
  std::uint16_t text_pointer = 0;
  std::uint16_t text_restart = 0;
  std::uint16_t ScrollPosition = 0;
  std::uint8_t glyph_countdown = 1;
  std::array<std::uint8_t, 65536> ScrollStrip{};  // every offset taken modulo 65536; filled by scene preparation

  // Water reflection.
  std::uint8_t ripple_index = 0;
  std::uint8_t ripple_countdown = 4;

  // Palette composer. The WorkingPalette is loaded by the frame sequencer
  // in the frame after the one that composed it; scene preparation sets it
  // black before the first frame.
  std::uint8_t bar_phase = 0;
  Palette WorkingPalette{};
};

}  // namespace unchained
