#include "frontends/terminal/terminal_text.h"

#include "platform/cp437_font.h"

namespace unchained::frontends {

void draw_text(const platform::TextScreen& screen, int left, int top, CellGrid& grid) {
  grid.fill({});
  for (int row = 0; row < screen.rows(); ++row) {
    if (top + row < 0 || top + row >= grid.rows()) continue;
    for (int column = 0; column < screen.columns(); ++column) {
      if (left + column < 0 || left + column >= grid.columns()) continue;
      const platform::TextCell& cell = screen.cell(column, row);
      const char32_t glyph = cell.glyph_shown ? platform::kCp437ToUnicode[cell.character] : kSpaceGlyph;
      grid.at(left + column, top + row) =
          make_cell(glyph, screen.colour(cell.foreground), screen.colour(cell.background));
    }
  }
}

}  // namespace unchained::frontends
