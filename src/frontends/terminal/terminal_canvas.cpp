#include "frontends/terminal/terminal_canvas.h"

#include "frontends/terminal/terminal_fit.h"
#include "frontends/terminal/terminal_text.h"

namespace unchained::frontends {

namespace {

// Where the frame's text goes in the grid, if it is drawn as text.
std::optional<TextPlace> text_place(const platform::DisplayFrame& frame, const CellGrid& grid) {
  if (frame.is_graphics()) return std::nullopt;
  const platform::TextScreen& screen = frame.text_screen();
  if (!screen.has_standard_cells()) return std::nullopt;
  return place_text(grid.columns(), grid.rows(), screen.columns(), screen.rows());
}

}  // namespace

void TerminalCanvas::draw(const platform::DisplayFrame& frame, const std::function<const platform::RgbImage&()>& pixels,
                          CellGrid& grid) {
  if (const std::optional<TextPlace> text = text_place(frame, grid)) {
    draw_text(frame.text_screen(), text->left, text->top, grid);
  } else {
    scaler_.draw(pixels(), fit_picture(grid.columns(), grid.rows()), grid);
  }
}

}  // namespace unchained::frontends
