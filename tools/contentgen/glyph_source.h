#pragma once
// The font source: shading settings, then one pen drawing per character,
// each under a header naming its character in brackets, e.g. [A] or ["].

#include <cstdint>
#include <filesystem>
#include <map>

#include "geometry.h"

namespace contentgen {

struct FontStyle {
  double bevel = 1.8;              // width of the rounded rim, in pixels
  Vec3 light{-0.55, -0.8, 0.85};   // towards the light: left, up, out of the screen
  double shade = 0.6;              // share of the lighting in the tone; the rest falls top to bottom
  double contrast = 1.0;           // spread of the tones about the middle
  double edge = 3.0;               // how many steps darker a barely covered rim pixel is
  double coverage = 0.3;           // least coverage that makes a pixel part of the glyph
};

struct FontSource {
  FontStyle style;
  // Keyed by the byte the texts use: the double quotation mark is F8h.
  std::map<std::uint8_t, Shape> glyphs;
};

FontSource read_font_source(const std::filesystem::path& path);

}  // namespace contentgen
