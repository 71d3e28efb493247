/*
 * Turns a display frame into terminal cells, as text where text_place finds room for it and
 * otherwise as a picture or blank cells. The colours are reduced afterwards in one place for all
 * three.
 */
#include "frontends/terminal/terminal_canvas.h"

#include "frontends/terminal/terminal_fit.h"
#include "frontends/terminal/terminal_text.h"

namespace unchained::frontends {

namespace {

// Where the frame's text goes in the grid, if it is drawn as text.
std::optional<TextPlace> text_place(const platform::DisplayFrame& frame, const CellGrid& grid) {
  // Checked first, so the text screen is only asked of a text frame.
  if (frame.is_graphics()) return std::nullopt;
  const platform::TextScreen& screen = frame.text_screen();
  if (!shows_whole_cells(screen)) return std::nullopt;
  return place_text(grid.columns(), grid.rows(), screen.columns(), blank_rows(screen), cursor_row(screen));
}

}  // namespace

bool TerminalCanvas::draw(const platform::DisplayFrame& frame, const std::function<const platform::RgbImage&()>& pixels,
                          CellGrid& grid, bool half_blocks) {
  const std::optional<TextPlace> text = text_place(frame, grid);
  if (text) {
    draw_text(frame.text_screen(), *text, grid);
  } else if (half_blocks) {
    scaler_.draw(pixels(), fit_picture(grid.columns(), grid.rows()), grid);
  } else {
    // Overwrites every cell, so nothing of an earlier frame stays in the grid.
    grid.fill({});
  }
  reducer_.reduce(grid);
  return text.has_value();
}

}  // namespace unchained::frontends
