#include "platform/vga/text_screen.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/vga/display_frame.h"
#include "platform/vga/vga_adapter.h"

namespace unchained::platform {

namespace {

// Byte `plane` of an offset's four plane bytes, loaded as one word (the
// form the compiler vectorises) and taken apart in plane order on any host.
std::uint8_t plane_byte(const std::array<std::uint8_t, kPlanes>& bytes, unsigned plane) {
  std::uint32_t word;
  std::memcpy(&word, bytes.data(), sizeof word);
  const unsigned shift = std::endian::native == std::endian::little ? 8 * plane : 8 * (kPlanes - 1 - plane);
  return static_cast<std::uint8_t>(word >> shift);
}

// Blinking is clocked by the vertical retrace: the cursor toggles every 8
// frames, blinking characters every 16.
constexpr std::uint64_t kCursorBlinkBit = 8;
constexpr std::uint64_t kCharacterBlinkBit = 16;

}  // namespace

TextScreen::TextScreen(const VgaAdapter& vga, std::uint64_t frame_number) {
  cell_width_ = (vga.sequencer[kSeqClockingMode] & kSeqEightDotCells) ? 8 : 9;
  scan_lines_per_row_ = row_scan_lines(vga.crtc[kCrtcMaxScanLine]);
  line_repeat_ = scan_line_repeat(vga.crtc[kCrtcMaxScanLine]);
  first_row_scan_ = vga.crtc[kCrtcPresetRowScan] & kCrtcRowScanBits;
  line_graphics_ = vga.attribute[kAcModeControl] & kAcLineGraphics;
  // The row scan counter is 5 bits wide and ends a row only on an exact
  // match, so a preset beyond the maximum wraps through 31.
  const unsigned first_row_lines = (((scan_lines_per_row_ - 1) - first_row_scan_) & kCrtcRowScanBits) + 1;
  first_row_lines_ = static_cast<int>(first_row_lines * line_repeat_);
  row_lines_ = static_cast<int>(scan_lines_per_row_ * line_repeat_);
  rows_ = 1 + std::max(0, (kTextHeight - first_row_lines_ + row_lines_ - 1) / row_lines_);
  read_palette(vga);
  read_cells(vga, frame_number);
  read_glyphs(vga);
}

LineSpan TextScreen::lines_of_row(int r) const {
  const int first = r == 0 ? 0 : first_row_lines_ + (r - 1) * row_lines_;
  const int end = r == 0 ? first_row_lines_ : first + row_lines_;
  return {std::min(first, kTextHeight), std::min(end, kTextHeight)};
}

bool TextScreen::draws_cells_as(const TextScreen& other) const {
  return rows_ == other.rows_ && first_row_lines_ == other.first_row_lines_ && row_lines_ == other.row_lines_ &&
         cell_width_ == other.cell_width_ && scan_lines_per_row_ == other.scan_lines_per_row_ &&
         line_repeat_ == other.line_repeat_ && first_row_scan_ == other.first_row_scan_ &&
         line_graphics_ == other.line_graphics_ && cursor_.start_line == other.cursor_.start_line &&
         cursor_.end_line == other.cursor_.end_line && colours_ == other.colours_ &&
         dac_indices_ == other.dac_indices_ && map_a_start_ == other.map_a_start_ && glyphs_ == other.glyphs_;
}

void TextScreen::read_palette(const VgaAdapter& vga) {
  const std::uint8_t mode = vga.attribute[kAcModeControl];
  const std::uint8_t select = vga.attribute[kAcColorSelect];
  for (unsigned i = 0; i < 16; ++i) {
    const std::uint8_t palette = vga.attribute[i & vga.attribute[kAcColorPlaneEnable] & 0x0Fu];
    unsigned index = palette & 0x3Fu;
    if (mode & kAcPaletteBits54Select) index = ((select & 0x03u) << 4) | (palette & 0x0Fu);
    index |= (select & 0x0Cu) << 4;
    dac_indices_[i] = static_cast<std::uint8_t>(index);
    const unsigned entry = (index & vga.pel_mask) * 3u;
    colours_[i] =
        RgbImage::rgb(widen_dac(vga.dac[entry]), widen_dac(vga.dac[entry + 1]), widen_dac(vga.dac[entry + 2]));
  }
}

void TextScreen::read_cells(const VgaAdapter& vga, std::uint64_t frame_number) {
  // With blinking on, bit 7 is the blink bit, not the background's intensity.
  const bool blink_enabled = vga.attribute[kAcModeControl] & kAcBlink;
  const bool blinked_off = blink_enabled && (frame_number & kCharacterBlinkBit);
  cursor_.start_line = vga.crtc[kCrtcCursorStart] & kCrtcRowScanBits;
  cursor_.end_line = vga.crtc[kCrtcCursorEnd] & kCrtcRowScanBits;
  const bool cursor_on = !(vga.crtc[kCrtcCursorStart] & kCrtcCursorOff) && !(frame_number & kCursorBlinkBit);
  const std::uint32_t cursor_address = (std::uint32_t{vga.crtc[kCrtcCursorHigh]} << 8) | vga.crtc[kCrtcCursorLow];
  const CrtcAddressing addressing = vga.crtc_addressing();

  cells_.resize(static_cast<std::size_t>(rows_) * kTextColumns);
  std::uint32_t row_counter = vga.latched_display_start();
  for (int r = 0; r < rows_; ++r, row_counter += addressing.row_advance) {
    for (int column = 0; column < kTextColumns; ++column) {
      const std::uint32_t counter = (row_counter + static_cast<std::uint32_t>(column)) & 0xFFFF;
      const auto& bytes = vga.memory[addressing.plane_offset(counter)];
      const std::uint8_t a = bytes[1];
      TextCell& cell = cells_[static_cast<std::size_t>(r) * kTextColumns + static_cast<std::size_t>(column)];
      cell.character = bytes[0];
      cell.attribute = a;
      cell.foreground = a & 0x0Fu;
      cell.background = static_cast<std::uint8_t>(blink_enabled ? (a >> 4) & 0x07u : a >> 4);
      cell.glyph_shown = !(blinked_off && (a & 0x80));
      // The cursor takes the foreground of its cell even while a blinking
      // character is off: it is mixed in after the blink gate.
      const bool at_cursor = counter == cursor_address;
      cell.cursor = cursor_on && at_cursor;
      if (at_cursor && cursor_.row < 0) {
        cursor_.column = column;
        cursor_.row = r;
      }
    }
  }
  cursor_.shown = cursor_on && cursor_.row >= 0 && cursor_.start_line <= cursor_.end_line;
}

void TextScreen::read_glyphs(const VgaAdapter& vga) {
  const std::uint8_t select = vga.sequencer[kSeqCharacterMapSelect];
  const unsigned map_b = character_map_b(select);
  const unsigned map_a = character_map_a(select);
  auto copy_map = [&vga](unsigned map, std::uint8_t* out) {
    const auto* planes = vga.memory.data() + character_map_offset(map);
    // Gathered a block at a time into a local buffer, which nothing else
    // can alias, so the compiler turns the gather into vector shuffles.
    constexpr std::size_t kBlock = 64;
    for (std::size_t i = 0; i < kCharacterMapBytes; i += kBlock) {
      std::array<std::uint8_t, kBlock> block;
      for (std::size_t k = 0; k < kBlock; ++k) block[k] = plane_byte(planes[i + k], kCharacterGeneratorPlane);
      std::memcpy(out + i, block.data(), kBlock);
    }
  };
  copy_map(map_b, glyphs_.data());
  map_a_start_ = map_a == map_b ? 0 : kCharacterMapBytes;
  if (map_a_start_ != 0) copy_map(map_a, glyphs_.data() + map_a_start_);
}

}  // namespace unchained::platform
