#pragma once
// A picture as the DAC sends it to the monitor: 0x00RRGGBB pixels, each
// gun's 6-bit DAC value widened to 8 bits.

#include <cstdint>
#include <vector>

namespace unchained::platform {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row-major

  static constexpr std::uint32_t rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
  }
};

// A 6-bit DAC value widened to 8 bits as the DAC's output does.
constexpr std::uint8_t widen_dac(std::uint8_t v) {
  return static_cast<std::uint8_t>(((v & 0x3F) << 2) | ((v & 0x3F) >> 4));
}

}  // namespace unchained::platform
