#pragma once
// The small drawing language of the font and logo sources: pen strokes,
// arcs, curves, rings, discs and rounded polygons, each line one command,
// with `cut` in front to carve instead of add.
//
//   pen R                      round pen radius for what follows
//   L x y x y ...              polyline
//   A cx cy rx ry from to      elliptical arc, degrees clockwise from the right
//   O cx cy rx ry              closed elliptical ring
//   Q x y cx cy x y            quadratic curve
//   C x y c1x c1y c2x c2y x y  cubic curve
//   D cx cy r                  filled disc
//   E cx cy rx ry              filled ellipse
//   P x y x y x y ...          filled polygon, corners rounded by the pen
//
// Numbers may be names given by `let NAME VALUE`.

#include <map>
#include <string>

#include "geometry.h"
#include "source_text.h"

namespace contentgen {

class PenDrawing {
 public:
  explicit PenDrawing(double pen) : pen_(pen), default_pen_(pen) {}

  // Applies `let` and the drawing commands; false if the line is neither.
  bool apply(const SourceLine& line, Shape& shape);
  // Back to the default pen, at the start of each glyph or figure.
  void reset_pen() { pen_ = default_pen_; }
  void set_default_pen(double pen) { default_pen_ = pen_ = pen; }

 private:
  double value(const SourceLine& line, std::size_t index) const;
  Vec2 point(const SourceLine& line, std::size_t index) const;

  double pen_;
  double default_pen_;
  std::map<std::string, double> names_;
};

}  // namespace contentgen
