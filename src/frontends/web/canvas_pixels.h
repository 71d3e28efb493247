#pragma once
// Pictures as a canvas takes them: 0x00RRGGBB pixels to bytes R, G, B, A,
// each pixel one little-endian word.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/vga/rgb_image.h"

namespace unchained::frontends {

constexpr std::uint32_t canvas_pixel(std::uint32_t rgb) {
  return 0xFF000000u | ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
}

inline void to_canvas_pixels(const platform::RgbImage& image, std::vector<std::uint32_t>& rgba) {
  rgba.resize(image.pixels.size());
  for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = canvas_pixel(image.pixels[i]);
}

}  // namespace unchained::frontends
