#include "platform/vga/text_display.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/vga/display_frame.h"

namespace unchained::platform {

namespace {

constexpr unsigned kColumns = kTextColumns;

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

// What one character row shows in each of its cells.
struct Cell {
  const std::uint8_t* glyph;  // the character's glyph rows
  std::uint32_t bg;
  std::uint32_t diff;       // foreground XOR background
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

// The cells of one character row in the given colours.
void shade_row(const TextScreen& screen, int row, const std::array<std::uint32_t, 16>& colours, CellRow& cells,
               int& cursor_column, std::uint32_t& cursor_colour) {
  cursor_column = -1;
  const auto row_cells = screen.row(row);
  for (unsigned column = 0; column < kColumns; ++column) {
    const TextCell& cell = row_cells[column];
    const std::uint32_t bg = colours[cell.background];
    const std::uint32_t fg = colours[cell.foreground];
    cells[column] = {screen.glyph(cell.character, cell.attribute).data(), bg, cell.glyph_shown ? fg ^ bg : 0u,
                     static_cast<std::uint8_t>(screen.repeats_ninth_dot(cell.character) ? 1 : 0)};
    if (cell.cursor) {
      cursor_column = static_cast<int>(column);
      cursor_colour = fg;
    }
  }
}

void draw(const TextScreen& screen, const std::array<std::uint32_t, 16>& colours, std::uint32_t blank, RgbImage& out) {
  out.width = kTextWidth;
  out.height = kTextHeight;
  out.pixels.resize(static_cast<std::size_t>(kTextWidth) * kTextHeight);

  const unsigned cell_width = screen.cell_width();
  const bool nine_dots = cell_width == 9;
  const unsigned max_scan_line = screen.scan_lines_per_row() - 1;
  const unsigned repeats = screen.line_repeat();
  const TextCursor& cursor = screen.cursor();

  CellRow cells{};
  std::uint32_t* const pixels = out.pixels.data();
  unsigned scan = screen.first_row_scan();
  unsigned y = 0;
  for (int row = 0; row < screen.rows() && y < static_cast<unsigned>(kTextHeight); ++row) {
    int cursor_column = -1;
    std::uint32_t cursor_colour = 0;
    shade_row(screen, row, colours, cells, cursor_column, cursor_colour);

    for (bool row_done = false; !row_done && y < static_cast<unsigned>(kTextHeight);) {
      std::uint32_t* const line = pixels + static_cast<std::size_t>(y) * kTextWidth;
      if (nine_dots) {
        draw_scan_line<9>(cells, scan, line);
      } else {
        draw_scan_line<8>(cells, scan, line);
      }
      // 8-dot cells leave the last 80 dots of the 720 blank.
      if (!nine_dots) std::fill_n(line + kColumns * 8, kTextWidth - kColumns * 8, blank);
      // A start line below the end line shows no cursor, as on a VGA
      // (an EGA would wrap it round the cell).
      if (cursor_column >= 0 && scan >= cursor.start_line && scan <= cursor.end_line) {
        std::fill_n(line + cursor_column * cell_width, cell_width, cursor_colour);
      }
      ++y;
      for (unsigned r = 1; r < repeats && y < static_cast<unsigned>(kTextHeight); ++r, ++y) {
        std::memcpy(pixels + static_cast<std::size_t>(y) * kTextWidth, line, kTextWidth * sizeof *line);
      }
      // The row scan counter is 5 bits wide and ends the row only on an
      // exact match, so a preset beyond the maximum wraps through 31.
      row_done = scan == max_scan_line;
      scan = row_done ? 0 : (scan + 1) & kCrtcRowScanBits;
    }
  }
}

}  // namespace

void render_text_screen(const TextScreen& screen, RgbImage& out) { draw(screen, screen.colours(), 0, out); }

void render_text_dac_indices(const TextScreen& screen, std::uint32_t blank, RgbImage& out) {
  std::array<std::uint32_t, 16> indices{};
  for (unsigned i = 0; i < 16; ++i) indices[i] = screen.dac_index(i);
  draw(screen, indices, blank, out);
}

}  // namespace unchained::platform
