#pragma once
// A text frame drawn as terminal text: each character cell of the text
// screen becomes a terminal cell, code page 437 turned into Unicode, in the
// colours the display gives it (blinking applied). Only screens of the
// normal 16-line cells are drawn this way; any other (the squash) is drawn
// as a picture. The terminal's own cursor stays hidden, the screen's is
// not drawn.

#include "frontends/terminal/terminal_painter.h"
#include "platform/vga/text_screen.h"

namespace unchained::frontends {

// Draws `screen` with its top left at (left, top) in `grid`, the rest black.
void draw_text(const platform::TextScreen& screen, int left, int top, CellGrid& grid);

}  // namespace unchained::frontends
