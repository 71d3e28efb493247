#pragma once
// The mark shaded as the show shades it, at any size: each layer lit as
// raised metal over the ones before, in its ramp of palette blues. Between
// ramp entries the colour is blended rather than rounded, and a pixel the
// shape covers in part is that much transparent, so large icons stay smooth.

#include <cstdint>
#include <vector>

#include "logo_source.h"
#include "platform/vga/palette.h"

namespace icongen {

// Straight (not premultiplied) RGBA, row-major, 8 bits a component.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

struct Rgb {
  double r = 0.0, g = 0.0, b = 0.0;  // 0..255
};

// A tone (0 the ramp's brightest entry, 1 its darkest) as a colour.
Rgb ramp_colour(const std::vector<std::uint8_t>& ramp, const unchained::Palette& palette, double tone);

RgbaImage render_icon(const contentgen::LogoModel& mark, const unchained::Palette& palette, int size);

}  // namespace icongen
