#pragma once
// A text frame drawn as terminal text: each character cell of the text
// screen becomes a terminal cell, code page 437 turned into Unicode, in the
// colours the display gives it (blinking applied). Only screens whose cells
// hold their font's glyphs whole are drawn this way; any other (the
// squash's shrinking rows, doubled or shifted scan lines) is drawn as a
// picture. The terminal's own cursor stays hidden, the screen's is not
// drawn.

#include <vector>

#include "frontends/terminal/terminal_fit.h"
#include "frontends/terminal/terminal_painter.h"
#include "platform/vga/text_screen.h"

namespace unchained::frontends {

// Whether the screen's rows are its font's glyphs, each whole: no doubled
// or shifted scan lines, and cells exactly as tall as the tallest glyph.
bool shows_whole_cells(const platform::TextScreen& screen);

// Which of the screen's rows show nothing: every cell without a dot (an
// empty glyph, or its colour index the background's) on background 0.
// Blinking is left out, so a blinking row does not come and go.
std::vector<bool> blank_rows(const platform::TextScreen& screen);

// The row of the cursor's address where it is on the screen and has a
// shape, else -1.
int cursor_row(const platform::TextScreen& screen);

// Draws the rows of `screen` that `place` names, the rest of `grid` black.
void draw_text(const platform::TextScreen& screen, const TextPlace& place, CellGrid& grid);

}  // namespace unchained::frontends
