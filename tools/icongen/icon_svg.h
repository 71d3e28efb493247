#pragma once
// The mark as an SVG that shows what the largest PNG shows: laid out on a
// 256 pixel square, one rectangle for each run of same-coloured pixels
// along a row, drawn with crisp edges so it stays pixel art at any size.

#include <string>

#include "mark_pixels.h"
#include "platform/vga/palette.h"

namespace icongen {

std::string icon_svg(const MarkPixels& mark, const unchained::Palette& palette);

}  // namespace icongen
