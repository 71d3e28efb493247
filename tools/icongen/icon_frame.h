#pragma once
// Where the mark sits in a square icon: centred, its wider side filling
// most of the square, in the same proportions at every size, so that the
// PNGs and the SVG show the same picture.

#include "geometry.h"
#include "logo_source.h"

namespace icongen {

struct IconFrame {
  contentgen::Vec2 centre;  // of the mark, in the mark's own units
  double scale = 1.0;       // icon pixels per mark unit
  int size = 0;             // the icon's side in pixels

  // The mark's point under an icon position (pixels from the top left).
  contentgen::Vec2 to_mark(double x, double y) const {
    return {centre.x + (x - size * 0.5) / scale, centre.y + (y - size * 0.5) / scale};
  }
};

// The box every layer of the mark reaches.
contentgen::Bounds mark_bounds(const contentgen::LogoModel& mark);

IconFrame frame_mark(const contentgen::LogoModel& mark, int size);

}  // namespace icongen
