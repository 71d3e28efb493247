#pragma once
// Plane shapes as signed distance fields: round-capped strokes and rounded
// polygons, with carved-out parts. Everything the tool draws with a pen is
// reduced to these two primitives.

#include <vector>

namespace contentgen {

struct Vec2 {
  double x = 0.0;
  double y = 0.0;
};

struct Vec3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

Vec3 normalized(Vec3 v);
double dot(Vec3 a, Vec3 b);

// A line segment drawn with a round pen of the given radius.
struct Capsule {
  Vec2 a;
  Vec2 b;
  double radius = 0.0;
};

// A filled polygon, grown by `rounding` so that its corners come out round.
struct Polygon {
  std::vector<Vec2> points;
  double rounding = 0.0;
};

// A union of primitives.
struct Part {
  std::vector<Capsule> capsules;
  std::vector<Polygon> polygons;

  bool empty() const { return capsules.empty() && polygons.empty(); }
  // Negative inside; a large positive value for an empty part.
  double distance(Vec2 p) const;
};

// What is drawn: the solid with the carved part taken away.
struct Shape {
  Part solid;
  Part carved;

  double distance(Vec2 p) const;
  void add(const Shape& other);
};

// x' = xx*x + xy*y + dx, y' = yx*x + yy*y + dy; pens scale by `pen`.
struct Affine {
  double xx = 1.0, xy = 0.0, dx = 0.0;
  double yx = 0.0, yy = 1.0, dy = 0.0;
  double pen = 1.0;

  Vec2 apply(Vec2 p) const { return {xx * p.x + xy * p.y + dx, yx * p.x + yy * p.y + dy}; }
};

Shape transformed(const Shape& shape, const Affine& affine);

struct Bounds {
  double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
};

// The box the solid part reaches, pens and roundings included.
Bounds bounds_of(const Shape& shape);

// Points along curves, for turning them into pen strokes or outlines.
std::vector<Vec2> ellipse_arc_points(Vec2 centre, double rx, double ry, double from_degrees, double to_degrees);
std::vector<Vec2> quadratic_points(Vec2 p0, Vec2 p1, Vec2 p2);
std::vector<Vec2> cubic_points(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3);

// Appends one capsule per step of the polyline.
void add_polyline(Part& part, const std::vector<Vec2>& points, double radius);

}  // namespace contentgen
