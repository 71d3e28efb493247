#pragma once
// The VGA's text display: how the CRT controller walks text memory, the
// character generator draws code page 437 glyphs and the attribute
// controller colours them, turned into the 720x400 picture of a text frame.

#include <array>
#include <cstdint>

#include "platform/vga/display_frame.h"
#include "platform/vga/vga_adapter.h"

namespace unchained::platform {

// Renders the text frame `frame_number` (which sets the phase of character
// and cursor blinking) from the adapter's state; `out` keeps its storage.
void render_text_frame(const VgaAdapter& vga, std::uint64_t frame_number, RgbImage& out);

// The 16 text colours as 0x00RRGGBB: a 4-bit attribute index through the
// colour plane enable, the palette registers, the colour select and the DAC.
std::array<std::uint32_t, 16> text_colours(const VgaAdapter& vga);

}  // namespace unchained::platform
