/*
 * Samples a shape's signed distance, negative inside, to find how much of a pixel is covered and
 * how its rim slopes. Pixels with no coverage return early with the default upward normal.
 */
#include "relief.h"

#include <algorithm>
#include <cmath>

namespace contentgen {

ReliefSample sample_relief(const Shape& shape, Vec2 centre, double pixel, double bevel, Profile profile) {
  ReliefSample sample;
  const double d = shape.distance(centre);
  // Beyond the pixel's half diagonal nothing of it can be covered.
  if (d > pixel * 0.75) return sample;
  int inside = 0;
  constexpr int kGrid = 4;
  for (int j = 0; j < kGrid; ++j)
    for (int i = 0; i < kGrid; ++i) {
      const Vec2 p{centre.x + pixel * ((i + 0.5) / kGrid - 0.5), centre.y + pixel * ((j + 0.5) / kGrid - 0.5)};
      if (shape.distance(p) < 0.0) ++inside;
    }
  sample.coverage = static_cast<double>(inside) / (kGrid * kGrid);
  if (inside == 0) return sample;
  sample.depth = std::max(0.0, -d);

  // Central differences give the direction in which the distance grows, which is outwards, so the
  // rim tilts away from the shape.
  const double h = pixel * 0.25;
  double gx = shape.distance({centre.x + h, centre.y}) - shape.distance({centre.x - h, centre.y});
  double gy = shape.distance({centre.x, centre.y + h}) - shape.distance({centre.x, centre.y - h});
  const double length = std::hypot(gx, gy);
  if (length > 1e-9) {
    gx /= length;
    gy /= length;
  } else {
    gx = gy = 0.0;
  }
  // u is 1 at the outer edge and 0 where the flat top begins.
  double u = bevel > 0.0 ? 1.0 - std::clamp(sample.depth / bevel, 0.0, 1.0) : 0.0;
  if (profile == Profile::chisel) u = sample.depth < bevel ? std::sqrt(0.5) : 0.0;
  // For a round rim 4 wide, a depth of 1 gives u = 0.75 and a z part of about 0.66.
  sample.normal = normalized({gx * u, gy * u, std::sqrt(std::max(0.0, 1.0 - u * u))});
  return sample;
}

}  // namespace contentgen
