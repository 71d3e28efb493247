#pragma once
// The mark as an SVG: each layer's pen strokes and filled outlines as
// paths in the mark's own units, painted with a radial gradient around the
// layer's brightest point whose stops are the raster shading's tones,
// averaged by distance from that point.

#include <string>

#include "logo_source.h"
#include "platform/vga/palette.h"

namespace icongen {

// Throws std::runtime_error for what an SVG path cannot show (carved parts).
std::string icon_svg(const contentgen::LogoModel& mark, const unchained::Palette& palette);

}  // namespace icongen
