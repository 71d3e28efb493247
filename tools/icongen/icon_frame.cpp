#include "icon_frame.h"

#include <algorithm>
#include <stdexcept>

namespace icongen {

namespace {

// The share of the side the mark's wider extent takes; the rest is the
// margin desktops expect around an icon's shape.
constexpr double kFill = 0.94;

}  // namespace

contentgen::Bounds mark_bounds(const contentgen::LogoModel& mark) {
  if (mark.layers.empty()) throw std::runtime_error("the mark draws nothing");
  contentgen::Bounds all = contentgen::bounds_of(mark.layers.front().shape);
  for (const contentgen::LogoLayer& layer : mark.layers) {
    const contentgen::Bounds b = contentgen::bounds_of(layer.shape);
    all = {std::min(all.left, b.left), std::min(all.top, b.top), std::max(all.right, b.right),
           std::max(all.bottom, b.bottom)};
  }
  return all;
}

IconFrame frame_mark(const contentgen::LogoModel& mark, int size) {
  const contentgen::Bounds b = mark_bounds(mark);
  const double extent = std::max(b.right - b.left, b.bottom - b.top);
  if (extent <= 0.0) throw std::runtime_error("the mark has no extent");
  return {{(b.left + b.right) * 0.5, (b.top + b.bottom) * 0.5}, size * kFill / extent, size};
}

}  // namespace icongen
