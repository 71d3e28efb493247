#include "icon_frame.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace icongen {

namespace {

// The share of the side the mark may take; the rest is the margin desktops
// expect around an icon's shape.
constexpr double kFill = 0.94;

}  // namespace

IconFrame frame_mark(const MarkPixels& mark, int size) {
  const int extent = std::max(mark.width, mark.height);
  if (extent > size) throw std::runtime_error("a " + std::to_string(size) + " pixel icon cannot hold the mark");
  const int block = std::max(1, static_cast<int>(size * kFill) / extent);
  return {size, (size - block * mark.width) / 2, (size - block * mark.height) / 2, block};
}

}  // namespace icongen
