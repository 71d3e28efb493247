#include "platform/vga/text_display.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/cp437_font.h"

namespace unchained::platform {

namespace {

constexpr std::uint8_t kSeqClockingMode = 0x01;
constexpr std::uint8_t kCrtcPresetRowScan = 0x08;
constexpr std::uint8_t kCrtcMaxScanLine = 0x09;
constexpr std::uint8_t kCrtcCursorStart = 0x0A;
constexpr std::uint8_t kCrtcCursorEnd = 0x0B;
constexpr std::uint8_t kCrtcCursorHigh = 0x0E;
constexpr std::uint8_t kCrtcCursorLow = 0x0F;
constexpr std::uint8_t kCrtcOffset = 0x13;
constexpr std::uint8_t kCrtcUnderline = 0x14;
constexpr std::uint8_t kCrtcModeControl = 0x17;
constexpr std::uint8_t kAcModeControl = 0x10;
constexpr std::uint8_t kAcColorPlaneEnable = 0x12;
constexpr std::uint8_t kAcColorSelect = 0x14;

constexpr unsigned kColumns = 80;
constexpr unsigned kFontLines = 16;

// Blinking is clocked by the vertical retrace: the cursor toggles every 8
// frames, blinking characters every 16.
constexpr std::uint64_t kCursorBlinkBit = 8;
constexpr std::uint64_t kCharacterBlinkBit = 16;

// For each glyph row byte, eight all-ones or all-zero words, one per dot,
// so a row of a cell is drawn as bg ^ ((fg ^ bg) & mask) without branches.
using DotMasks = std::array<std::array<std::uint32_t, 8>, 256>;
constexpr DotMasks make_dot_masks() {
  DotMasks masks{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    for (unsigned dot = 0; dot < 8; ++dot) masks[bits][dot] = ((bits >> (7 - dot)) & 1u) ? 0xFFFFFFFFu : 0u;
  }
  return masks;
}
constexpr DotMasks kDotMasks = make_dot_masks();

// The CRTC's memory address counter turned into a plane offset, by the
// addressing mode of registers 14h and 17h (as for graphics frames), taken
// apart once a frame: a shift left and high counter bits brought round.
struct Addressing {
  unsigned shift;
  unsigned high_shift;
  std::uint32_t high_mask;

  std::uint32_t plane_address(std::uint32_t counter) const {
    return ((counter << shift) | ((counter >> high_shift) & high_mask)) & 0xFFFF;
  }
};

Addressing addressing_of(const VgaAdapter& vga) {
  if (vga.crtc[kCrtcUnderline] & 0x40) return {2, 14, 3};     // double words
  if (vga.crtc[kCrtcModeControl] & 0x40) return {0, 0, 0};    // bytes
  return {1, (vga.crtc[kCrtcModeControl] & 0x20) ? 15u : 13u, 1};  // words, bit 0 from bit 15 or 13
}


// What an attribute byte shows in this frame.
struct Shade {
  std::uint32_t bg;
  std::uint32_t diff;    // glyph dots: foreground XOR background, 0 while blinked off
  std::uint32_t cursor;  // the cell's foreground, blinking or not
};
using ShadeTable = std::array<Shade, 256>;

ShadeTable attribute_shades(const VgaAdapter& vga, std::uint64_t frame_number) {
  const std::array<std::uint32_t, 16> colours = text_colours(vga);
  // With blinking on, bit 7 is the blink bit, not the background's intensity.
  const bool blink_enabled = vga.attribute[kAcModeControl] & 0x08;
  const bool blinked_off = blink_enabled && (frame_number & kCharacterBlinkBit);
  ShadeTable shades{};
  for (unsigned a = 0; a < 256; ++a) {
    const std::uint32_t bg = colours[blink_enabled ? (a >> 4) & 0x07u : a >> 4];
    const std::uint32_t fg = colours[a & 0x0Fu];
    shades[a] = {bg, (blinked_off && (a & 0x80)) ? 0u : fg ^ bg, fg};
  }
  return shades;
}

// What one character row shows in each of its cells.
struct Cell {
  const std::uint8_t* glyph;  // the character's 16 font rows
  std::uint32_t bg;
  std::uint32_t diff;        // foreground XOR background
  std::uint8_t ninth_mask;  // 1 for line graphics, whose ninth dot copies the eighth
};
using CellRow = std::array<Cell, kColumns>;

// One scan line of a character row; the cell width is a template argument
// so the eight dots of a cell become a few vector operations.
template <unsigned kCellWidth>
void draw_scan_line(const CellRow& cells, unsigned scan, std::uint32_t* dst) {
  for (const Cell& cell : cells) {
    const std::uint8_t bits = cell.glyph[scan];
    const auto& mask = kDotMasks[bits];
    std::array<std::uint32_t, 8> dots;
    for (unsigned dot = 0; dot < 8; ++dot) dots[dot] = cell.bg ^ (cell.diff & mask[dot]);
    std::memcpy(dst, dots.data(), sizeof dots);
    if constexpr (kCellWidth == 9) dst[8] = cell.bg ^ (cell.diff & (0u - (bits & cell.ninth_mask)));
    dst += kCellWidth;
  }
}

// Below the font's 16 lines the glyphs are blank.
void draw_blank_line(const CellRow& cells, unsigned cell_width, std::uint32_t* dst) {
  for (const Cell& cell : cells) {
    std::fill_n(dst, cell_width, cell.bg);
    dst += cell_width;
  }
}

}  // namespace

std::array<std::uint32_t, 16> text_colours(const VgaAdapter& vga) {
  std::array<std::uint32_t, 16> colours{};
  const std::uint8_t mode = vga.attribute[kAcModeControl];
  const std::uint8_t select = vga.attribute[kAcColorSelect];
  for (unsigned i = 0; i < 16; ++i) {
    const std::uint8_t palette = vga.attribute[i & vga.attribute[kAcColorPlaneEnable] & 0x0Fu];
    unsigned index = palette & 0x3Fu;
    if (mode & 0x80) index = ((select & 0x03u) << 4) | (palette & 0x0Fu);
    index |= (select & 0x0Cu) << 4;
    const unsigned entry = (index & vga.pel_mask) * 3u;
    colours[i] = RgbImage::rgb(widen_dac(vga.dac[entry]), widen_dac(vga.dac[entry + 1]), widen_dac(vga.dac[entry + 2]));
  }
  return colours;
}

void render_text_frame(const VgaAdapter& vga, std::uint64_t frame_number, RgbImage& out) {
  out.width = kTextWidth;
  out.height = kTextHeight;
  out.pixels.resize(static_cast<std::size_t>(kTextWidth) * kTextHeight);

  const ShadeTable shades = attribute_shades(vga, frame_number);
  const Addressing addressing = addressing_of(vga);
  const bool nine_dots = !(vga.sequencer[kSeqClockingMode] & 0x01);
  const unsigned cell_width = nine_dots ? 9 : 8;
  const std::uint8_t line_graphics = (vga.attribute[kAcModeControl] >> 2) & 1u;
  const unsigned max_scan_line = vga.crtc[kCrtcMaxScanLine] & 0x1Fu;
  // Scan doubling clocks the row scan counter every other line.
  const unsigned repeats = (vga.crtc[kCrtcMaxScanLine] & 0x80) ? 2 : 1;
  const std::uint32_t row_advance = 2u * vga.crtc[kCrtcOffset];

  const unsigned cursor_start = vga.crtc[kCrtcCursorStart] & 0x1Fu;
  const unsigned cursor_end = vga.crtc[kCrtcCursorEnd] & 0x1Fu;
  const bool cursor_shown = !(vga.crtc[kCrtcCursorStart] & 0x20) && !(frame_number & kCursorBlinkBit);
  const std::uint32_t cursor_address = (std::uint32_t{vga.crtc[kCrtcCursorHigh]} << 8) | vga.crtc[kCrtcCursorLow];

  CellRow cells{};
  std::uint32_t* const pixels = out.pixels.data();
  std::uint32_t row_counter = vga.latched_display_start();
  unsigned scan = vga.crtc[kCrtcPresetRowScan] & 0x1Fu;
  unsigned y = 0;
  while (y < static_cast<unsigned>(kTextHeight)) {
    int cursor_column = -1;
    std::uint32_t cursor_colour = 0;
    for (unsigned column = 0; column < kColumns; ++column) {
      const std::uint32_t counter = (row_counter + column) & 0xFFFF;
      const auto& bytes = vga.memory[addressing.plane_address(counter)];
      const std::uint8_t character = bytes[0];
      const Shade& shade = shades[bytes[1]];
      const bool line_graphics_cell = (character & 0xE0) == 0xC0;  // C0h-DFh
      cells[column] = {&kCp437Font[kFontLines * character], shade.bg, shade.diff,
                       static_cast<std::uint8_t>(line_graphics_cell ? line_graphics : 0)};
      // The cursor takes the foreground of its cell even while a blinking
      // character is off: it is mixed in after the blink gate.
      if (cursor_shown && counter == cursor_address) {
        cursor_column = static_cast<int>(column);
        cursor_colour = shade.cursor;
      }
    }

    for (bool row_done = false; !row_done && y < static_cast<unsigned>(kTextHeight);) {
      std::uint32_t* const line = pixels + static_cast<std::size_t>(y) * kTextWidth;
      if (scan >= kFontLines) {
        draw_blank_line(cells, cell_width, line);
      } else if (nine_dots) {
        draw_scan_line<9>(cells, scan, line);
      } else {
        draw_scan_line<8>(cells, scan, line);
      }
      // 8-dot cells leave the last 80 dots of the 720 blank.
      if (!nine_dots) std::fill_n(line + kColumns * 8, kTextWidth - kColumns * 8, 0u);
      // A start line below the end line shows no cursor, as on a VGA
      // (an EGA would wrap it round the cell).
      if (cursor_column >= 0 && scan >= cursor_start && scan <= cursor_end) {
        std::fill_n(line + cursor_column * cell_width, cell_width, cursor_colour);
      }
      ++y;
      for (unsigned r = 1; r < repeats && y < static_cast<unsigned>(kTextHeight); ++r, ++y) {
        std::memcpy(pixels + static_cast<std::size_t>(y) * kTextWidth, line, kTextWidth * sizeof *line);
      }
      // The row scan counter is 5 bits wide and ends the row only on an
      // exact match, so a preset beyond the maximum wraps through 31.
      row_done = scan == max_scan_line;
      scan = row_done ? 0 : (scan + 1) & 0x1Fu;
    }
    row_counter += row_advance;
  }
}

}  // namespace unchained::platform
