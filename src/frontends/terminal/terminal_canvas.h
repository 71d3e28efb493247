#pragma once
// A display frame as the cells of a terminal: a text frame whose cells hold
// whole glyphs as text, wherever the terminal has its 80 columns (with the
// screen's blank rows given up, or the screen cut, where the rows do not
// fit: see terminal_fit.h); anything else (graphics, the squash's
// shrinking cells, a terminal narrower than 80 columns) as a picture
// fitted at 4:3; either in the colours the terminal takes.

#include <functional>

#include "frontends/terminal/terminal_colours.h"
#include "frontends/terminal/terminal_painter.h"
#include "frontends/terminal/terminal_picture.h"
#include "platform/vga/display_frame.h"

namespace unchained::frontends {

class TerminalCanvas {
 public:
  // Cells in the colours a terminal of `depth` takes.
  explicit TerminalCanvas(ColourDepth depth = ColourDepth::direct) : reducer_(depth) {}

  // Draws `frame` into `grid`, which has the terminal's size; `pixels`
  // gives the frame's RGB picture, asked for only when it is drawn as one.
  // Returns whether the frame was drawn as text. A picture is drawn in
  // half blocks, or without `half_blocks` left black: the terminal is sent
  // it whole.
  bool draw(const platform::DisplayFrame& frame, const std::function<const platform::RgbImage&()>& pixels,
            CellGrid& grid, bool half_blocks = true);

 private:
  HalfBlockScaler scaler_;
  ColourReducer reducer_;
};

}  // namespace unchained::frontends
