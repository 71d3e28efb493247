#pragma once
// The font source: shading settings, then one pen drawing per character,
// each under a header naming its character in brackets, e.g. [A] or ["].

#include <cstdint>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "geometry.h"

namespace contentgen {

// Each letter is a raised bar with a flat face and a bevel cut round it,
// standing out from the background by a depth whose side shows below and
// to the right. The bevel is bright where it faces the light and dark where
// it turns away; the face's tone follows the height in the cell through a
// few stops, like burnished metal. Tones are palette entries, 1 the lightest.
struct FontStyle {
  double bevel = 1.0;              // width of the bevel, in pixels
  Vec2 light{-0.6, -0.8};          // towards the light, in the picture: left, up
  // (height in the cell 0..1, tone) pairs, heights rising
  std::vector<std::pair<double, double>> face{{0.0, 3.0}, {1.0, 7.0}};
  double lit = 1.0;                // tone of the bevel square to the light
  double dark = 11.0;              // and of the bevel turned away from it
  Vec2 depth{0.0, 0.0};            // how far the side shows, right and down, in pixels
  double side = 12.0;              // tone of the side
  double edge = 1.0;               // how many steps darker a barely covered pixel is
  double coverage = 0.3;           // least coverage that makes a pixel part of the glyph
};

struct FontSource {
  FontStyle style;
  // Keyed by the byte the texts use: the double quotation mark is F8h.
  std::map<std::uint8_t, Shape> glyphs;
};

FontSource read_font_source(const std::filesystem::path& path);

}  // namespace contentgen
