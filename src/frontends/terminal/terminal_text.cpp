#include "frontends/terminal/terminal_text.h"

#include <array>

#include "platform/cp437_font.h"
#include "platform/vga/display_frame.h"
#include "platform/vga/text_display.h"

namespace unchained::frontends {

namespace {

constexpr std::uint8_t kCrtcPresetRowScan = 0x08;
constexpr std::uint8_t kCrtcMaxScanLine = 0x09;
constexpr std::uint8_t kCrtcOffset = 0x13;
constexpr std::uint8_t kAcModeControl = 0x10;
constexpr std::uint8_t kNormalMaxScanLine = 0x0F;
constexpr std::uint64_t kCharacterBlinkBit = 16;  // blinking characters toggle every 16 frames

}  // namespace

bool has_plain_text_cells(const platform::VgaAdapter& vga) {
  const std::uint8_t max_scan_line = vga.crtc[kCrtcMaxScanLine];
  return (max_scan_line & 0x1F) == kNormalMaxScanLine && !(max_scan_line & 0x80) &&
         (vga.crtc[kCrtcPresetRowScan] & 0x1F) == 0;
}

void draw_text(const platform::VgaAdapter& vga, std::uint64_t frame_number, int left, int top, CellGrid& grid) {
  grid.fill({});
  const std::array<std::uint32_t, 16> colours = platform::text_colours(vga);
  // With blinking on, attribute bit 7 blinks the character instead of
  // brightening the background.
  const bool blink_enabled = vga.attribute[kAcModeControl] & 0x08;
  const bool blinked_off = blink_enabled && (frame_number & kCharacterBlinkBit);
  const std::uint32_t row_advance = 2u * vga.crtc[kCrtcOffset];
  std::uint32_t row_counter = vga.latched_display_start();
  for (int row = 0; row < kTextRows; ++row, row_counter += row_advance) {
    if (top + row < 0 || top + row >= grid.rows()) continue;
    for (int column = 0; column < kTextColumns; ++column) {
      if (left + column < 0 || left + column >= grid.columns()) continue;
      const auto& bytes = vga.memory[vga.crtc_address((row_counter + static_cast<std::uint32_t>(column)) & 0xFFFF)];
      const std::uint8_t character = bytes[0];
      const std::uint8_t attribute = bytes[1];
      const std::uint32_t fg = colours[attribute & 0x0Fu];
      const std::uint32_t bg = colours[blink_enabled ? (attribute >> 4) & 0x07u : attribute >> 4];
      const bool hidden = blinked_off && (attribute & 0x80);
      grid.at(left + column, top + row) = make_cell(hidden ? kSpaceGlyph : platform::kCp437ToUnicode[character], fg, bg);
    }
  }
}

}  // namespace unchained::frontends
