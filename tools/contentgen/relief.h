#pragma once
// Reading a flat shape as a raised, rounded relief: how much of a pixel it
// covers, how deep inside the pixel lies, and which way the surface faces.

#include "geometry.h"

namespace contentgen {

struct ReliefSample {
  double coverage = 0.0;  // 0..1, from 4x4 samples over the pixel
  double depth = 0.0;     // distance inside the edge, in shape units
  Vec3 normal{0.0, 0.0, 1.0};
};

// How the rim falls away: rolling over a quarter circle, or cut as one
// flat facet at 45 degrees.
enum class Profile { round, chisel };

// `pixel` is the pixel's size in shape units; the rim is `bevel` wide,
// and inside it the surface is flat.
ReliefSample sample_relief(const Shape& shape, Vec2 centre, double pixel, double bevel,
                           Profile profile = Profile::round);

}  // namespace contentgen
