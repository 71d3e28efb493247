#pragma once
// Builds fixed-size byte texts from pieces at compile time, so that a piece
// of the wrong length stops the build instead of shifting every field after it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace unchained::content {

template <std::size_t N>
consteval std::array<std::uint8_t, N> build_text(std::initializer_list<std::string_view> pieces) {
  std::array<std::uint8_t, N> out{};
  std::size_t at = 0;
  for (std::string_view piece : pieces) {
    for (char c : piece) {
      if (at >= N) throw "text longer than its size";
      out[at++] = static_cast<std::uint8_t>(c);
    }
  }
  if (at != N) throw "text shorter than its size";
  return out;
}

}  // namespace unchained::content
