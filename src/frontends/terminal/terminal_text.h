#pragma once
// A text frame drawn as terminal text: each character cell of the VGA
// becomes a terminal cell, code page 437 turned into Unicode, coloured from
// its attribute through the attribute controller's palette and the DAC, as
// the display shows it. Only the normal 16-line cells are drawn this way;
// any other cell height (the squash) is drawn as a picture.

#include <cstdint>

#include "frontends/terminal/terminal_painter.h"
#include "platform/vga/vga_adapter.h"

namespace unchained::frontends {

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;  // 400 lines of 16-line cells

// Whether the text display is in its normal cell layout: 16-line cells,
// no scan doubling, no smooth-scroll preset.
bool has_plain_text_cells(const platform::VgaAdapter& vga);

// Draws the 80x25 text screen with its top left at (left, top) in `grid`,
// the rest black; frame_number sets the blink phase.
void draw_text(const platform::VgaAdapter& vga, std::uint64_t frame_number, int left, int top, CellGrid& grid);

}  // namespace unchained::frontends
