#pragma once
// A real-mode segment:offset address, as interrupt vectors hold them.

#include <compare>
#include <cstdint>

namespace unchained::platform {

struct FarPointer {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;

  constexpr std::uint32_t linear() const { return (std::uint32_t{segment} << 4) + offset; }
  friend constexpr auto operator<=>(const FarPointer&, const FarPointer&) = default;
};

}  // namespace unchained::platform
