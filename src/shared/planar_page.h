#pragma once
// The show's two pages in the unchained 320x200 mode: pixel (x, y) of the
// page at offset s is byte s + 80 y + x / 4 of plane x % 4.

#include <cstdint>

namespace unchained::planar {

inline constexpr unsigned kRowBytes = 80;  // per plane: four pixels a byte column
inline constexpr unsigned kRows = 200;
inline constexpr std::uint16_t kPageBytes = kRowBytes * kRows;  // per plane; page 1 starts here

}  // namespace unchained::planar
