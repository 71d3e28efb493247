/*
 * Measures how far a point lies from a drawing made of capsules and polygons, and builds, moves
 * and bounds such drawings. Curves are first flattened into point lists, which add_polyline turns
 * into capsules or a caller can use as a polygon's outline. Distances combine by minimum for a
 * union and by maximum with a negated distance for a carving, so a negative result means inside
 * throughout. No state is kept between calls.
 */
#include "geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace contentgen {

Vec3 normalized(Vec3 v) {
  const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // A zero vector has no direction to keep, so it becomes the unit z vector instead of dividing by
  // zero.
  if (length == 0.0) return {0.0, 0.0, 1.0};
  return {v.x / length, v.y / length, v.z / length};
}

double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

namespace {

double capsule_distance(const Capsule& c, Vec2 p) {
  const double px = p.x - c.a.x, py = p.y - c.a.y;
  const double bx = c.b.x - c.a.x, by = c.b.y - c.a.y;
  const double length2 = bx * bx + by * by;
  // h is the nearest point's place along the segment, 0 at a and 1 at b; the clamp is what makes
  // the ends round. From (0,0) to (10,0) with radius 2, the point (13,4) projects to 1.3, is
  // clamped to 1 and lies 5 from b, giving 3. A segment of no length takes h = 0 and acts as a
  // dot.
  const double h = length2 > 0.0 ? std::clamp((px * bx + py * by) / length2, 0.0, 1.0) : 0.0;
  return std::hypot(px - bx * h, py - by * h) - c.radius;
}

double polygon_distance(const Polygon& polygon, Vec2 p) {
  const std::vector<Vec2>& v = polygon.points;
  if (v.size() < 3) return 1e9;
  double best = 1e18;
  bool inside = false;
  // j trails i and starts at the last point, so the outline closes without repeating its first
  // point.
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const double ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
    const double wx = p.x - v[i].x, wy = p.y - v[i].y;
    const double length2 = ex * ex + ey * ey;
    const double h = length2 > 0.0 ? std::clamp((wx * ex + wy * ey) / length2, 0.0, 1.0) : 0.0;
    const double dx = wx - ex * h, dy = wy - ey * h;
    // Squared distances are compared, so a single root after the loop is enough.
    best = std::min(best, dx * dx + dy * dy);
    // Even-odd crossing test for the sign.
    if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      inside = !inside;
  }
  const double d = std::sqrt(best);
  // Rounding pushes the border outwards: a point 0.5 outside the outline with rounding 1 gets -0.5
  // and counts as inside.
  return (inside ? -d : d) - polygon.rounding;
}

}  // namespace

double Part::distance(Vec2 p) const {
  double best = 1e9;
  for (const Capsule& c : capsules) best = std::min(best, capsule_distance(c, p));
  for (const Polygon& polygon : polygons) best = std::min(best, polygon_distance(polygon, p));
  return best;
}

double Shape::distance(Vec2 p) const {
  const double d = solid.distance(p);
  if (carved.empty()) return d;
  // A point 3 deep in the solid and 1 deep in the carving gets max(-3, 1) = 1, which is outside.
  return std::max(d, -carved.distance(p));
}

// Carvings are pooled too, so one brought in by other also cuts the solid already here. A shape
// must not be added to itself, as vector::insert cannot take a range of its own vector.
void Shape::add(const Shape& other) {
  solid.capsules.insert(solid.capsules.end(), other.solid.capsules.begin(), other.solid.capsules.end());
  solid.polygons.insert(solid.polygons.end(), other.solid.polygons.begin(), other.solid.polygons.end());
  carved.capsules.insert(carved.capsules.end(), other.carved.capsules.begin(), other.carved.capsules.end());
  carved.polygons.insert(carved.polygons.end(), other.carved.polygons.begin(), other.carved.polygons.end());
}

namespace {

Part transformed_part(const Part& part, const Affine& affine) {
  Part out;
  // The radius scales by pen alone, so strokes stay round and even when x and y are scaled
  // differently.
  for (const Capsule& c : part.capsules) out.capsules.push_back({affine.apply(c.a), affine.apply(c.b), c.radius * affine.pen});
  for (const Polygon& polygon : part.polygons) {
    Polygon moved;
    moved.rounding = polygon.rounding * affine.pen;
    for (Vec2 p : polygon.points) moved.points.push_back(affine.apply(p));
    out.polygons.push_back(std::move(moved));
  }
  return out;
}

}  // namespace

Shape transformed(const Shape& shape, const Affine& affine) {
  return {transformed_part(shape.solid, affine), transformed_part(shape.carved, affine)};
}

Bounds bounds_of(const Shape& shape) {
  // The box starts inside out, so the first point sets all four sides; if there is none, left
  // stays beyond right and the zero box is returned.
  Bounds b{1e9, 1e9, -1e9, -1e9};
  auto take = [&b](Vec2 p, double r) {
    b.left = std::min(b.left, p.x - r);
    b.top = std::min(b.top, p.y - r);
    b.right = std::max(b.right, p.x + r);
    b.bottom = std::max(b.bottom, p.y + r);
  };
  for (const Capsule& c : shape.solid.capsules) {
    take(c.a, c.radius);
    take(c.b, c.radius);
  }
  for (const Polygon& polygon : shape.solid.polygons)
    for (Vec2 p : polygon.points) take(p, polygon.rounding);
  if (b.left > b.right) return {};
  return b;
}

std::vector<Vec2> ellipse_arc_points(Vec2 centre, double rx, double ry, double from_degrees, double to_degrees) {
  // Angles run clockwise on screen: 0 is right, 90 is down, 270 is up.
  const double span = to_degrees - from_degrees;
  // A step covers at most 6 degrees: 90 degrees give 15 steps and 16 points, while 10 degrees
  // still give 2 steps. The absolute value lets an arc run backwards.
  const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(span) / 6.0)));
  std::vector<Vec2> points;
  for (int i = 0; i <= steps; ++i) {
    const double a = (from_degrees + span * i / steps) * std::numbers::pi / 180.0;
    points.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
  }
  return points;
}

std::vector<Vec2> quadratic_points(Vec2 p0, Vec2 p1, Vec2 p2) {
  std::vector<Vec2> points;
  constexpr int kSteps = 24;
  for (int i = 0; i <= kSteps; ++i) {
    const double t = static_cast<double>(i) / kSteps, u = 1.0 - t;
    points.push_back({u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
  }
  return points;
}

std::vector<Vec2> cubic_points(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3) {
  std::vector<Vec2> points;
  constexpr int kSteps = 32;
  for (int i = 0; i <= kSteps; ++i) {
    const double t = static_cast<double>(i) / kSteps, u = 1.0 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    points.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
  }
  return points;
}

void add_polyline(Part& part, const std::vector<Vec2>& points, double radius) {
  // One point makes no step for the loop, so it becomes a capsule with equal ends, a dot. An empty
  // list adds nothing.
  if (points.size() == 1) part.capsules.push_back({points[0], points[0], radius});
  for (std::size_t i = 1; i < points.size(); ++i) part.capsules.push_back({points[i - 1], points[i], radius});
}

}  // namespace contentgen
