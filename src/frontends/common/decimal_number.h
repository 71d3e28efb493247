#pragma once
// Numbers on the command line are read one way for every option: decimal
// digits only, no sign, no spaces, no 0x, not empty, within 64 bits.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace unchained::frontends {

inline std::optional<std::uint64_t> parse_decimal(std::string_view text) {
  if (text.empty()) return {};
  for (const char c : text) {
    if (c < '0' || c > '9') return {};
  }
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return {};
  return value;
}

}  // namespace unchained::frontends
