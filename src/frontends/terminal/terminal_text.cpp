/*
 * Tests whether a text screen can be drawn as characters, reports on its rows and cursor, and
 * copies chosen rows into a grid of terminal cells. The fit test measures the font's glyphs dot by
 * dot rather than relying on a stated height. Drawing doesn't repeat that test, and takes from the
 * place which screen rows to copy and where they land. Nothing is kept between calls.
 */
#include "frontends/terminal/terminal_text.h"

#include <algorithm>

#include "platform/cp437_font.h"
#include "platform/vga/vga_registers.h"

namespace unchained::frontends {

namespace {

bool glyph_is_empty(const platform::TextScreen& screen, const platform::TextCell& cell) {
  const auto rows = screen.glyph(cell.character, cell.attribute);
  return std::all_of(rows.begin(), rows.end(), [](std::uint8_t dots) { return dots == 0; });
}

// One past the lowest scan line any glyph of the screen's two character
// maps has a dot on.
unsigned font_height(const platform::TextScreen& screen) {
  unsigned height = 0;
  for (const std::uint8_t map : {std::uint8_t{0}, platform::kAttributeSelectsMapA}) {
    for (unsigned c = 0; c < 256; ++c) {
      const auto rows = screen.glyph(static_cast<std::uint8_t>(c), map);
      // Counts up from the bottom and stops at the height found so far, so the result can only
      // grow: at 14, only lines below the fourteenth are still looked at. A font without dots
      // gives 0.
      for (unsigned line = platform::kGlyphRows; line > height; --line) {
        if (rows[line - 1] != 0) {
          height = line;
          break;
        }
      }
    }
  }
  return height;
}

}  // namespace

bool shows_whole_cells(const platform::TextScreen& screen) {
  return screen.line_repeat() == 1 && screen.first_row_scan() == 0 &&
         screen.scan_lines_per_row() == font_height(screen);
}

std::vector<bool> blank_rows(const platform::TextScreen& screen) {
  std::vector<bool> blank(static_cast<std::size_t>(screen.rows()));
  for (int row = 0; row < screen.rows(); ++row) {
    const auto cells = screen.row(row);
    blank[static_cast<std::size_t>(row)] = std::all_of(cells.begin(), cells.end(), [&](const platform::TextCell& cell) {
      // The colour comparison comes first, so glyph rows are read only for cells whose colours
      // differ.
      return cell.background == 0 && (cell.foreground == cell.background || glyph_is_empty(screen, cell));
    });
  }
  return blank;
}

int cursor_row(const platform::TextScreen& screen) {
  const platform::TextCursor& cursor = screen.cursor();
  return cursor.start_line <= cursor.end_line ? cursor.row : -1;
}

void draw_text(const platform::TextScreen& screen, const TextPlace& place, CellGrid& grid) {
  grid.fill({});
  for (std::size_t i = 0; i < place.rows.size(); ++i) {
    const int row = place.top + static_cast<int>(i);
    // The place may overhang the grid: with top at -1, the first listed row is skipped and the
    // second lands on row 0.
    if (row < 0 || row >= grid.rows()) continue;
    const auto cells = screen.row(place.rows[i]);
    for (int column = 0; column < screen.columns(); ++column) {
      const int x = place.left + column;
      if (x < 0 || x >= grid.columns()) continue;
      const platform::TextCell& cell = cells[static_cast<std::size_t>(column)];
      // A hidden glyph becomes a space, so the cell still gets its background colour.
      const char32_t glyph = cell.glyph_shown ? platform::kCp437ToUnicode[cell.character] : kSpaceGlyph;
      grid.at(x, row) = make_cell(glyph, screen.colour(cell.foreground), screen.colour(cell.background));
    }
  }
}

}  // namespace unchained::frontends
