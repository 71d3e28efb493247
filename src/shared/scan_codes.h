#pragma once
// The scan codes (set 1) the intro reacts to: on the loader screen and in
// the show, named from the PC's one key table.

#include <cstdint>

#include "platform/scan_codes.h"

namespace unchained::scan {

using platform::kBreakBit;
inline constexpr std::uint8_t kEscape = platform::scan_code(platform::PcKey::escape).make;
inline constexpr std::uint8_t kEscapeRelease = kEscape | kBreakBit;
inline constexpr std::uint8_t kSpace = platform::scan_code(platform::PcKey::space).make;
inline constexpr std::uint8_t kKeypadPlus = platform::scan_code(platform::PcKey::kp_plus).make;
inline constexpr std::uint8_t kKeypadMinus = platform::scan_code(platform::PcKey::kp_minus).make;
inline constexpr std::uint8_t kLeftCtrl = platform::scan_code(platform::PcKey::left_ctrl).make;
inline constexpr std::uint8_t kW = platform::scan_code(platform::PcKey::w).make;

}  // namespace unchained::scan
