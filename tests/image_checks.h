#pragma once
// Pixel checks for rendered display frames that name the first pixel to
// differ, with its colour and the one expected.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/vga/display_frame.h"

namespace unchained::testing {

using Rgb = std::array<std::uint8_t, 3>;

inline Rgb pixel(const platform::RgbImage& image, int x, int y) {
  const auto v =
      image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)];
  return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

// Compares the pixels with `expected`. With `x_step` above 1, only every
// x_step-th column and the last are compared.
inline ::testing::AssertionResult shows(const platform::RgbImage& image, const std::function<Rgb(int, int)>& expected,
                                        int x_step = 1) {
  std::vector<int> columns;
  for (int x = 0; x < image.width; x += x_step) columns.push_back(x);
  if (columns.empty() || columns.back() != image.width - 1) columns.push_back(image.width - 1);
  for (int y = 0; y < image.height; ++y) {
    for (const int x : columns) {
      const Rgb want = expected(x, y);
      const Rgb got = pixel(image, x, y);
      if (got != want) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << int{got[0]} << "," << int{got[1]} << "," << int{got[2]}
               << ", expected " << int{want[0]} << "," << int{want[1]} << "," << int{want[2]};
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace unchained::testing
