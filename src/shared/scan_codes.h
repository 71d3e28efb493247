#pragma once
// The scan codes (set 1) the intro reacts to: on the loader screen and in
// the show. A make code is the key number, its break code has bit 7 set.

#include <cstdint>

namespace unchained::scan {

inline constexpr std::uint8_t kBreakBit = 0x80;
inline constexpr std::uint8_t kEscape = 0x01;
inline constexpr std::uint8_t kEscapeRelease = kEscape | kBreakBit;
inline constexpr std::uint8_t kSpace = 0x39;
inline constexpr std::uint8_t kKeypadPlus = 0x4E;
inline constexpr std::uint8_t kKeypadMinus = 0x4A;
inline constexpr std::uint8_t kLeftCtrl = 0x1D;
inline constexpr std::uint8_t kW = 0x11;

}  // namespace unchained::scan
