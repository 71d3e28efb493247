#pragma once
// What the keyboard handler has recorded of each key, by the low seven bits
// of its scan code.

#include <array>
#include <cstdint>

namespace unchained {

struct KeyState {
  std::uint8_t pressed = 0;  // 1 after a make code, 0 after a break code or once acted on
  std::uint8_t seen = 0;     // 1 after any recorded code of the key; never cleared
};
static_assert(sizeof(KeyState) == 2, "the handler writes an entry in one 16-bit store");

using KeyStateTable = std::array<KeyState, 128>;

namespace scan {
inline constexpr std::uint8_t kEscape = 0x01;
inline constexpr std::uint8_t kEscapeRelease = 0x81;
inline constexpr std::uint8_t kSpace = 0x39;
inline constexpr std::uint8_t kKeypadPlus = 0x4E;
inline constexpr std::uint8_t kKeypadMinus = 0x4A;
inline constexpr std::uint8_t kBreakBit = 0x80;
}  // namespace scan

}  // namespace unchained
