#pragma once
// The show's mark as the icon draws it: the pixel map's inked pixels, cut to
// the box they fill, each holding its palette entry (0 where the map leaves
// the picture showing through, which the icon leaves transparent).

#include <cstdint>
#include <vector>

#include "pixel_map.h"
#include "platform/vga/palette.h"

namespace icongen {

struct MarkPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> entries;  // row-major

  std::uint8_t at(int x, int y) const { return entries[static_cast<std::size_t>(y * width + x)]; }
};

// Throws std::runtime_error if the map inks nothing.
MarkPixels mark_pixels(const contentgen::PixelMap& map);

struct Colour {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Colour&) const = default;
};

// A palette entry as the DAC shows it, widened to 8 bits a gun.
Colour entry_colour(const unchained::Palette& palette, std::uint8_t entry);

}  // namespace icongen
