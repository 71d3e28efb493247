#include "frontends/terminal/terminal_canvas.h"

#include "frontends/terminal/terminal_fit.h"
#include "frontends/terminal/terminal_text.h"

namespace unchained::frontends {

void TerminalCanvas::draw(const platform::DisplayFrame& frame, const std::function<const platform::RgbImage&()>& pixels,
                          CellGrid& grid) {
  const std::optional<TextPlace> text = place_text(grid.columns(), grid.rows(), kTextColumns, kTextRows);
  if (!frame.is_graphics() && text && has_plain_text_cells(frame.adapter())) {
    draw_text(frame.adapter(), frame.number(), text->left, text->top, grid);
  } else {
    scaler_.draw(pixels(), fit_picture(grid.columns(), grid.rows()), grid);
  }
}

}  // namespace unchained::frontends
