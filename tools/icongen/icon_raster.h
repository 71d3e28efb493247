#pragma once
// The mark as pixel art at one icon size: every mark pixel a block of its
// palette colour, sampled nearest, transparent around and between.

#include <cstdint>
#include <vector>

#include "mark_pixels.h"
#include "platform/vga/palette.h"

namespace icongen {

// Straight (not premultiplied) RGBA, row-major, 8 bits a component.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

RgbaImage render_icon(const MarkPixels& mark, const unchained::Palette& palette, int size);

}  // namespace icongen
