#include "loader/loader_screen.h"

#include <algorithm>
#include <span>

#include "platform/vga/vga_registers.h"
#include "shared/scan_codes.h"

namespace unchained {

namespace {
constexpr std::size_t kRowBytes = 160;
using platform::kTextWindowBytes;

// One unit nearer the target, if not at it.
std::uint8_t step_toward(std::uint8_t s, std::uint8_t t) { return static_cast<std::uint8_t>(s + (s < t) - (s > t)); }
}  // namespace

bool LoaderScreen::mode_is_accepted(std::uint8_t columns, std::uint8_t mode) {
  return columns == 80 && (mode <= 3 || (mode >= 8 && mode <= 18));
}

std::uint8_t LoaderScreen::start_row(std::uint8_t rows) {
  // A screen of fewer rows than the image would wrap the 8-bit subtraction
  // far below the screen; such a screen gets the image from its top row.
  if (rows < kImageRows) return 0;
  return static_cast<std::uint8_t>(static_cast<std::uint8_t>(rows - kImageRows) / 2);
}

void LoaderScreen::build_target(std::uint8_t rows, std::uint16_t regen) {
  std::fill_n(TextTargetBuffer.begin(), std::min<std::size_t>(regen, kTargetBytes), std::uint8_t{0});
  std::size_t at = kRowBytes * start_row(rows);
  // Image bytes that would fall past the buffer (a screen of very many rows)
  // are left out rather than written beyond it.
  for (const std::uint8_t character : content_.LoaderScreenImage) {
    if (at + 1 >= kTargetBytes) break;
    TextTargetBuffer[at++] = character;
    TextTargetBuffer[at++] = kImageAttribute;
  }
}

unsigned LoaderScreen::morph(std::uint16_t regen) {
  // Bytes past the buffer morph toward 0, as a larger buffer would have
  // them; the pass count is bounded for memory that does not read back.
  const std::uint16_t length = std::min(regen, kTextWindowBytes);
  unsigned passes = 0;
  bool changed = true;
  while (changed && passes < kMaxMorphPasses) {
    changed = false;
    ++passes;
    // Each byte read, and written a step nearer its target where it differs.
    pc_.text_memory_rewrite(0, length, [&](std::uint16_t offset, std::span<std::uint8_t> bytes) {
      // The bytes within the buffer, then those past it, whose target is 0.
      const std::size_t within = offset < kTargetBytes ? std::min(bytes.size(), kTargetBytes - offset) : 0;
      std::uint8_t differs = 0;  // the bits in which bytes differ from their targets
      for (std::size_t i = 0; i < within; ++i) {
        const std::uint8_t s = bytes[i];
        const std::uint8_t t = TextTargetBuffer[offset + i];
        differs |= s ^ t;
        bytes[i] = step_toward(s, t);
      }
      for (std::size_t i = within; i < bytes.size(); ++i) {
        const std::uint8_t s = bytes[i];
        differs |= s;
        bytes[i] = step_toward(s, 0);
      }
      changed |= differs != 0;
    });
  }
  return passes;
}

void LoaderScreen::select_members_text() {
  state_.scroll_text = content_.MembersScrollText;
  state_.text_pointer = 0;
  state_.text_restart = 0;
}

void LoaderScreen::wait_for_escape_release() {
  bool modifier_held = false;
  for (;;) {
    const std::uint8_t b = pc_.read_port(platform::port::kKeyboardData);
    if (b == scan::kEscapeRelease) return;
    if (b == kChordModifier) {
      modifier_held = true;
    } else if (b == (kChordModifier | scan::kBreakBit)) {
      modifier_held = false;
    } else if (b == kChordLetter && modifier_held) {
      select_members_text();
    }
  }
}

void LoaderScreen::show_loader_screen() {
  const platform::ModeInfo mode = pc_.vga_get_mode();
  if (!mode_is_accepted(mode.columns, mode.mode)) return;
  const auto rows = static_cast<std::uint8_t>(pc_.bios_text_rows() + 1);
  const std::uint16_t regen = pc_.bios_regen_bytes();
  build_target(rows, regen);
  morph(regen);
  wait_for_escape_release();
}

}  // namespace unchained
