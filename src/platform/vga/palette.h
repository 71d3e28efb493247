#pragma once
// 256 DAC entries of three 6-bit components, R, G, B; entry n at bytes 3n..3n+2.

#include <array>
#include <cstdint>

#include "platform/vga/vga_registers.h"

namespace unchained {

using Palette = std::array<std::uint8_t, platform::kDacBytes>;

}  // namespace unchained
