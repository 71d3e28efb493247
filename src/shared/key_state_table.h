#pragma once
// What the keyboard handler has recorded of each key, by the low seven bits
// of its scan code. Written by the handler only; dispatch_keys reads an
// entry and clears its pressed byte once it has acted on it.

#include <array>
#include <cstdint>

namespace unchained {

struct KeyState {
  std::uint8_t pressed = 0;  // 1 after a make code, 0 after a break code or once acted on
  std::uint8_t seen = 0;     // 1 after any recorded code of the key; never cleared
};
static_assert(sizeof(KeyState) == 2, "the handler writes an entry in one 16-bit store");

using KeyStateTable = std::array<KeyState, 128>;

}  // namespace unchained
