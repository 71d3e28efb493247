/*
 * Renders a portrait from a height field sampled 3x3 per pixel. Solids and carves form the relief,
 * raises lift areas of it, lighting turns heights and materials into brightness, and paints then
 * change that brightness in place. The passes share one Grid and must run in this order: lighting
 * needs the final heights and material slots, and paints alter values that lighting would
 * otherwise overwrite. Finally the samples of each pixel are averaged and mapped onto the palette
 * ramp, with optional dithering.
 */
#include "portrait_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace contentgen {

namespace {

constexpr int kSamples = 3;  // samples per pixel along each axis
constexpr double kNone = -std::numeric_limits<double>::infinity();

// Polynomial smooth maximum and minimum: like max and min, with the seam
// rounded off over `k`.
double smooth_max(double a, double b, double k) {
  if (a == kNone) return b;
  // A blend of zero must leave here, before the division by k below.
  if (b == kNone || k <= 0.0) return std::max(a, b);
  // h falls from 1 where the two are equal to 0 where they differ by k or more. With a = b = 10
  // and k = 4 the result is 10 + 1 * 4 * 0.25 = 11; with b = 6 it is plain 10.
  const double h = std::max(k - std::abs(a - b), 0.0) / k;
  return std::max(a, b) + h * h * k * 0.25;
}

// The mirror image of smooth_max: two equal heights of 10 with k = 4 give 9. There is no case for
// kNone, as build_relief passes only heights inside the relief.
double smooth_min(double a, double b, double k) {
  if (k <= 0.0) return std::min(a, b);
  const double h = std::max(k - std::abs(a - b), 0.0) / k;
  return std::min(a, b) - h * h * k * 0.25;
}

// Whether (x, y) lies inside the ellipsoid's outline; `root` is then
// sqrt(1 - r^2), which scales rz into the height of its front (or, for a
// carve, the depth of its back) there.
bool footprint(const Ellipsoid& e, double x, double y, double& root) {
  double dx = x - e.cx, dy = y - e.cy;
  if (e.turn != 0.0) {
    const double a = e.turn * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    // Turns the offset into the ellipsoid's own axes. With a turn of 90 degrees, along becomes dy
    // and across becomes -dx, so rx then reaches down the picture instead of across it.
    const double along = c * dx + s * dy, across = -s * dx + c * dy;
    dx = along;
    dy = across;
  }
  const double u = dx / e.rx, v = dy / e.ry;
  const double r2 = u * u + v * v;
  // The rim itself counts as outside, and `root` is left unset there, so callers must test the
  // result before using it.
  if (r2 >= 1.0) return false;
  root = std::sqrt(1.0 - r2);
  return true;
}

// The sample grid all passes work on: heights, materials and values are parallel arrays, row by
// row, addressed by the same index(). A sample belongs to the relief exactly when its height is
// not kNone; its material is then a valid slot.
struct Grid {
  int width = 0;
  int height = 0;
  double left = 0.0;
  double top = 0.0;
  std::vector<double> heights;     // kNone outside the relief
  std::vector<int> materials;      // index into `names`
  std::vector<double> values;      // lit brightness, 0 dark .. 1 bright
  std::vector<std::string> names;

  std::size_t index(int x, int y) const { return static_cast<std::size_t>(y * width + x); }
  // Samples sit at the centres of thirds of a pixel: gx 0, 1 and 2 fall at left + 1/6, left + 1/2
  // and left + 5/6. Model coordinates are therefore picture pixels, with whole numbers on pixel
  // edges.
  double x_of(int gx) const { return left + (gx + 0.5) / kSamples; }
  double y_of(int gy) const { return top + (gy + 0.5) / kSamples; }
  double height_at(int gx, int gy) const {
    if (gx < 0 || gy < 0 || gx >= width || gy >= height) return kNone;
    return heights[index(gx, gy)];
  }
};

// Returns the name's position in `names`, appending it if new. Names are never removed or
// reordered, so slots already stored in the grid stay valid.
int material_slot(Grid& grid, const std::string& name) {
  const auto found = std::find(grid.names.begin(), grid.names.end(), name);
  if (found != grid.names.end()) return static_cast<int>(found - grid.names.begin());
  grid.names.push_back(name);
  return static_cast<int>(grid.names.size() - 1);
}

void build_relief(const PortraitModel& model, Grid& grid) {
  std::vector<int> slots;
  for (const Ellipsoid& e : model.solids) slots.push_back(material_slot(grid, e.material));
  for (int gy = 0; gy < grid.height; ++gy)
    for (int gx = 0; gx < grid.width; ++gx) {
      const double x = grid.x_of(gx), y = grid.y_of(gy);
      double h = kNone, best = kNone;
      int material = -1;
      for (std::size_t i = 0; i < model.solids.size(); ++i) {
        const Ellipsoid& e = model.solids[i];
        double root = 0.0;
        if (!footprint(e, x, y, root)) continue;
        const double z = e.cz + e.rz * root;
        // The blend is that of the solid being added, so the order of solids matters, and the
        // first one to cover a sample has its blend ignored.
        h = smooth_max(h, z, e.blend);
        // The surface that stands out furthest gives its material.
        if (z > best) {
          best = z;
          material = slots[i];
        }
      }
      if (h == kNone) continue;
      for (const Ellipsoid& c : model.carves) {
        double root = 0.0;
        if (!footprint(c, x, y, root)) continue;
        // A carve lowers the surface to the ellipsoid's back. With a surface at 20 and a carve of
        // cz 25, rz 10 and no blend, the centre drops to 25 - 10 = 15. However deep it goes, the
        // sample stays part of the relief and keeps its material.
        h = smooth_min(h, c.cz - c.rz * root, c.blend);
      }
      grid.heights[grid.index(gx, gy)] = h;
      grid.materials[grid.index(gx, gy)] = material;
    }
}

void apply_raises(const PortraitModel& model, Grid& grid) {
  for (const Raise& raise : model.raises) {
    const int slot = material_slot(grid, raise.material);
    for (int gy = 0; gy < grid.height; ++gy)
      for (int gx = 0; gx < grid.width; ++gx) {
        const double d = raise.shape.distance({grid.x_of(gx), grid.y_of(gy)});
        if (d >= 0.0) continue;
        const std::size_t at = grid.index(gx, gy);
        // A quarter-circle shoulder at the edge, flat further in.
        const double t = std::min(1.0, -d / raise.width);
        const double lift = raise.height * std::sqrt(1.0 - (1.0 - t) * (1.0 - t));
        // Outside the relief, or where it lies below 0, the raise starts from 0; a raise can thus
        // extend the relief beyond the solids. Overlapping raises stack, since each starts from
        // the heights the last one left.
        const double base = grid.heights[at] == kNone ? 0.0 : std::max(grid.heights[at], 0.0);
        grid.heights[at] = base + lift;
        grid.materials[at] = slot;
      }
  }
}

// Takes the slope from the neighbours on either side, which are two samples or 2/3 of a pixel
// apart. A neighbour outside the relief is replaced by the point's own height; the infinite kNone
// would otherwise ruin the slope at the silhouette.
Vec3 normal_at(const Grid& grid, int gx, int gy) {
  const double here = grid.height_at(gx, gy);
  auto side = [&](int dx, int dy) {
    const double h = grid.height_at(gx + dx, gy + dy);
    return h == kNone ? here : h;
  };
  const double step = 2.0 / kSamples;
  const double dzdx = (side(1, 0) - side(-1, 0)) / step;
  const double dzdy = (side(0, 1) - side(0, -1)) / step;
  return normalized({-dzdx, -dzdy, 1.0});
}

// 1 in full light, less where the relief itself stands between the point
// and the light.
double light_reaching(const PortraitModel& model, const Grid& grid, int gx, int gy) {
  const Vec3 l = model.light;
  const double planar = std::hypot(l.x, l.y);
  // Light from straight ahead has no sideways direction to walk in, and the divisions below would
  // be by nearly zero.
  if (planar < 1e-6) return 1.0;
  // The walk goes one sample at a time towards the light. For a light of (0.6, 0, 0.8) the ray
  // climbs 0.8 / 0.6 per pixel, so about 0.44 per sample.
  const double sx = l.x / planar, sy = l.y / planar, rise = l.z / planar / kSamples;
  double z = grid.heights[grid.index(gx, gy)];
  double x = gx, y = gy;
  for (int i = 0; i < 90 * kSamples; ++i) {
    x += sx;
    y += sy;
    z += rise;
    const double h = grid.height_at(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    if (h == kNone) {
      // Past the grid nothing can block the light any more, but a gap within it may have more
      // relief behind it, so the walk goes on.
      if (x < 0 || y < 0 || x >= grid.width || y >= grid.height) break;
      continue;
    }
    // The margin of 0.6 lets small unevenness pass without casting a shadow.
    if (h > z + 0.6) return 1.0 - model.shadow;
  }
  return 1.0;
}

// Gives a brightness factor between 1 - strand_depth and 1. The wave depends mostly on the angle
// around the strand centre, so the streaks radiate from there, and the inner sines bend them and
// vary their spacing.
double strand_factor(const Material& m, double x, double y) {
  const double angle = std::atan2(y - m.strand_cy, x - m.strand_cx);
  const double radius = std::hypot(x - m.strand_cx, y - m.strand_cy);
  const double wave = std::sin(angle * m.strand_count + 2.2 * std::sin(angle * m.strand_count * 0.31 + radius * 0.05) +
                               0.9 * std::sin(radius * 0.21));
  return 1.0 - m.strand_depth * (0.5 + 0.5 * wave);
}

void light_relief(const PortraitModel& model, Grid& grid) {
  std::vector<const Material*> materials;
  // at() throws for an unknown name; read_portrait has already checked that solids and raises name
  // defined materials.
  for (const std::string& name : grid.names) materials.push_back(&model.materials.at(name));
  const Vec3 l = model.light;
  for (int gy = 0; gy < grid.height; ++gy)
    for (int gx = 0; gx < grid.width; ++gx) {
      const std::size_t at = grid.index(gx, gy);
      if (grid.heights[at] == kNone) continue;
      const Material& m = *materials[static_cast<std::size_t>(grid.materials[at])];
      // A flat material's albedo is its final brightness: no light, shadow or gamma touches it.
      if (m.flat) {
        grid.values[at] = m.albedo;
        continue;
      }
      const Vec3 n = normal_at(grid, gx, gy);
      const double facing = std::max(0.0, dot(n, l));
      const double direct = facing * light_reaching(model, grid, gx, gy);
      // The highlight: the light mirrored about the normal, seen from the front.
      const double reflected_z = 2.0 * dot(n, l) * n.z - l.z;
      const double highlight = m.gloss * std::pow(std::max(0.0, reflected_z), model.shininess) * (direct > 0 ? 1 : 0);
      double albedo = m.albedo;
      if (m.strands) albedo *= strand_factor(m, grid.x_of(gx), grid.y_of(gy));
      const double value = albedo * (model.ambient + model.diffuse * direct) + highlight;
      // Clamped first because pow of a negative base with a fractional gamma is not a number.
      grid.values[at] = std::pow(std::max(0.0, value), model.gamma);
    }
}

void apply_paints(const PortraitModel& model, Grid& grid) {
  for (const Paint& paint : model.paints) {
    const Material* material = paint.material.empty() ? nullptr : &model.materials.at(paint.material);
    for (int gy = 0; gy < grid.height; ++gy)
      for (int gx = 0; gx < grid.width; ++gx) {
        const std::size_t at = grid.index(gx, gy);
        // Paint only recolours the relief and never extends it, unlike a raise.
        if (grid.heights[at] == kNone) continue;
        const Vec2 p{grid.x_of(gx), grid.y_of(gy)};
        if (paint.shape.distance(p) >= 0.0) continue;
        if (material == nullptr) {
          // Scales what is already there: a shade of 0.3 leaves 70 percent, and two overlapping
          // ones leave 49.
          grid.values[at] *= 1.0 - paint.shade;
        } else if (material->flat) {
          grid.values[at] = material->albedo;
        } else {
          // A painted material takes the light of the surface below it.
          const Vec3 n = normal_at(grid, gx, gy);
          const double facing = std::max(0.0, dot(n, model.light));
          const double value = material->albedo * (model.ambient + model.diffuse * facing);
          grid.values[at] = std::pow(std::max(0.0, value), model.gamma);
        }
      }
  }
}

}  // namespace

void render_portrait(const PortraitModel& model, IndexedImage& picture) {
  Grid grid;
  grid.left = model.left;
  grid.top = model.top;
  // The box includes both edges: left 10 to right 12 is 3 pixels, or 9 samples.
  grid.width = (model.right - model.left + 1) * kSamples;
  grid.height = (model.bottom - model.top + 1) * kSamples;
  const std::size_t count = static_cast<std::size_t>(grid.width * grid.height);
  grid.heights.assign(count, kNone);
  grid.materials.assign(count, -1);
  grid.values.assign(count, 0.0);
  build_relief(model, grid);
  apply_raises(model, grid);
  light_relief(model, grid);
  apply_paints(model, grid);

  // An ordered dither spreads each pixel's tone between the two nearest
  // palette steps, as painters of the time did by hand.
  constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  for (int py = model.top; py <= model.bottom; ++py)
    for (int px = model.left; px <= model.right; ++px) {
      double sum = 0.0;
      int inside = 0;
      for (int j = 0; j < kSamples; ++j)
        for (int i = 0; i < kSamples; ++i) {
          const std::size_t at = grid.index((px - model.left) * kSamples + i, (py - model.top) * kSamples + j);
          if (grid.heights[at] == kNone) continue;
          sum += grid.values[at];
          ++inside;
        }
      // At least 5 of the 9 samples must lie in the relief for the pixel to be drawn. The mean is
      // taken over those alone, so the outline is not darkened by empty samples.
      if (inside * 2 <= kSamples * kSamples) continue;
      const double value = std::clamp(sum / inside, 0.0, 1.0);
      // Brightness 1 lands on `brightest` and 0 on `darkest`, whichever of the two has the higher
      // palette number.
      double index = model.darkest - value * (model.darkest - model.brightest);
      // The thresholds run from 1/32 to 31/32. An index of 20.25 reaches 21 only where the
      // threshold is at least 0.75, which is 4 cells of 16, so a quarter of the pixels take the
      // next entry. Without dither, 0.5 rounds to the nearest.
      const double threshold = model.dither ? (kBayer[py & 3][px & 3] + 0.5) / 16.0 : 0.5;
      index = std::floor(index + threshold);
      picture.at(px, py) = static_cast<std::uint8_t>(
          std::clamp(static_cast<int>(index), std::min(model.brightest, model.darkest),
                     std::max(model.brightest, model.darkest)));
    }
}

}  // namespace contentgen
