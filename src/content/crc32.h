#pragma once
// CRC-32 (the polynomial of zip and PNG), usable at compile time so the
// build can fix the expected value of the content's self-check.

#include <array>
#include <cstdint>
#include <span>

namespace unchained::content {

namespace detail {
consteval std::array<std::uint32_t, 256> make_crc_table() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
inline constexpr std::array<std::uint32_t, 256> kCrcTable = make_crc_table();
}  // namespace detail

class Crc32 {
 public:
  constexpr void add(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes) crc_ = detail::kCrcTable[(crc_ ^ b) & 0xFF] ^ (crc_ >> 8);
  }
  constexpr std::uint32_t value() const { return ~crc_; }

 private:
  std::uint32_t crc_ = 0xFFFFFFFFu;
};

}  // namespace unchained::content
