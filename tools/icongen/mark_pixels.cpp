/*
 * Cuts the mark out of a pixel map in two passes: the first finds the smallest box around the
 * inked pixels, the second copies that box row by row. Both read through one lookup that tolerates
 * rows of unequal length. Colours are resolved separately, when an icon is drawn.
 */
#include "mark_pixels.h"

#include <algorithm>
#include <stdexcept>

#include "platform/vga/rgb_image.h"

namespace icongen {

namespace {

int entry_at(const contentgen::PixelMap& map, int x, int y) {
  const std::string& row = map.rows[static_cast<std::size_t>(y)];
  // The box can be wider than a given row; what lies past the row's end counts as uninked.
  if (x >= static_cast<int>(row.size())) return 0;
  return map.ink[static_cast<unsigned char>(row[static_cast<std::size_t>(x)])];
}

}  // namespace

MarkPixels mark_pixels(const contentgen::PixelMap& map) {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; right < 0 while nothing is inked
  for (int y = 0; y < static_cast<int>(map.rows.size()); ++y)
    for (int x = 0; x < static_cast<int>(map.rows[static_cast<std::size_t>(y)].size()); ++x) {
      if (entry_at(map, x, y) <= 0) continue;
      if (right < 0) {
        left = right = x;
        top = bottom = y;
      }
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  if (right < 0) throw std::runtime_error(map.source + ": the mark inks no pixel");
  // Both edges are inclusive, hence the 1: left 3 and right 7 give a width of 5.
  MarkPixels mark{right - left + 1, bottom - top + 1, {}};
  mark.entries.reserve(static_cast<std::size_t>(mark.width * mark.height));
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) mark.entries.push_back(static_cast<std::uint8_t>(entry_at(map, x, y)));
  return mark;
}

Colour entry_colour(const unchained::Palette& palette, std::uint8_t entry) {
  // Each entry takes three values in red, green, blue order, so entry 5 starts at 15.
  const std::size_t at = 3u * entry;
  return {unchained::platform::widen_dac(palette[at]), unchained::platform::widen_dac(palette[at + 1]),
          unchained::platform::widen_dac(palette[at + 2])};
}

}  // namespace icongen
