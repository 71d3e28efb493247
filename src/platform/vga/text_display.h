#pragma once
// The VGA's text display: the text screen (cells read by the CRT controller,
// glyphs of the character generator, colours of the attribute controller)
// drawn as the 720x400 picture of a text frame.

#include <cstdint>

#include "platform/vga/rgb_image.h"
#include "platform/vga/text_screen.h"

namespace unchained::platform {

// Draws the screen with its 16 text colours as 0x00RRGGBB; `out` keeps its storage.
void render_text_screen(const TextScreen& screen, RgbImage& out);

// Draws the screen with each dot the DAC index its colour sends (before the
// pel mask), and `blank` where no colour is sent (the dots right of 8-dot
// cells), for a frame that is coloured as the beam met the DAC.
void render_text_dac_indices(const TextScreen& screen, std::uint32_t blank, RgbImage& out);

}  // namespace unchained::platform
