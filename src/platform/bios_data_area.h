#pragma once
// Fields of the BIOS data area at 0040:0000, by linear address.

#include <cstdint>

namespace unchained::platform::bda {

inline constexpr std::uint32_t kVideoMode = 0x449;
inline constexpr std::uint32_t kColumns = 0x44A;          // word
inline constexpr std::uint32_t kRegenBytes = 0x44C;       // word
inline constexpr std::uint32_t kPageStart = 0x44E;        // word
inline constexpr std::uint32_t kCursorPositions = 0x450;  // 8 words: column, row
inline constexpr std::uint32_t kCursorShape = 0x460;      // word
inline constexpr std::uint32_t kActivePage = 0x462;
inline constexpr std::uint32_t kCrtcBase = 0x463;  // word
inline constexpr std::uint32_t kModeControl = 0x465;
inline constexpr std::uint32_t kRowsMinusOne = 0x484;
inline constexpr std::uint32_t kCharacterHeight = 0x485;  // word
inline constexpr std::uint32_t kVideoFlags = 0x489;

}  // namespace unchained::platform::bda
