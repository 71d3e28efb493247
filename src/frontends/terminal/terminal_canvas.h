#pragma once
// A display frame as the cells of a terminal: a text frame in the normal
// cell layout as text, where the terminal has room for its 80 columns and
// 25 rows; anything else (graphics, the squash's shrinking cells, a small
// terminal) as a picture fitted at 4:3.

#include <functional>

#include "frontends/terminal/terminal_painter.h"
#include "frontends/terminal/terminal_picture.h"
#include "platform/vga/display_frame.h"

namespace unchained::frontends {

class TerminalCanvas {
 public:
  // Draws `frame` into `grid`, which has the terminal's size; `pixels`
  // gives the frame's RGB picture, asked for only when it is drawn as one.
  void draw(const platform::DisplayFrame& frame, const std::function<const platform::RgbImage&()>& pixels,
            CellGrid& grid);

 private:
  HalfBlockScaler scaler_;
};

}  // namespace unchained::frontends
