#pragma once
// A logo source: lettering set in the font's pen drawings, enlarged, and
// free figures drawn with the same pen commands, each shaded as raised
// metal, glass or enamel in a ramp of palette entries.
//
//   ramp I I I ...        palette entries from the brightest to the darkest;
//                         for chrome, the colours its face runs through, top
//                         to bottom, as the gradient's tones 0 to 1 pick them
//   rimramp I I I ...     chrome only: the rim's entries, brightest first
//                         (without it, the rim takes the ramp)
//   finish tube|chrome    tube: lit all over, darkening with the gradient;
//                         chrome: a face toned by the gradient alone (a
//                         mirrored horizon, say) inside a lit rim
//   profile round|chisel  the rim rolls over, or is cut as one facet
//   bevel W | light x y z | shade S | contrast C | outline W | edge E
//   gradient v t v t ...  tone (0 bright .. 1 dark) by height in the letters
//   highlight R           where the mirrored light is steeper than R: brightest
//   rim ENTRY             a one-pixel ring round the figure, outside it, that
//                         parts it from whatever lies behind (0: none)
//   crest ENTRY           every pixel of the figure with none of it above:
//                         its lit top edges (0: none)
//   text WORD X Y HEIGHT [width W] [slant S] [spacing G] [pen P]
//   figure ... end        pen drawing in picture pixels

#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "geometry.h"
#include "glyph_source.h"
#include "relief.h"

namespace contentgen {

enum class Finish { tube, chrome };

struct LogoStyle {
  std::vector<std::uint8_t> ramp;
  std::vector<std::uint8_t> rim_ramp;
  Finish finish = Finish::tube;
  double bevel = 2.0;
  Profile profile = Profile::round;
  Vec3 light = normalized({-0.5, -0.8, 0.6});
  double shade = 0.6;
  double contrast = 1.0;
  double outline = 0.0;
  double edge = 0.3;
  double highlight = 2.0;  // above 1: no highlight
  std::uint8_t rim = 0;
  std::uint8_t crest = 0;
  std::vector<std::pair<double, double>> gradient{{0.0, 0.2}, {1.0, 0.8}};
};

struct LogoLayer {
  LogoStyle style;
  Shape shape;
  Bounds extent;  // the height the shading runs over
};

struct LogoModel {
  std::vector<LogoLayer> layers;
};

LogoModel read_logo(const std::filesystem::path& path, const FontSource& font);

}  // namespace contentgen
