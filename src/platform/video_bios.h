#pragma once
// The video BIOS (INT 10h) of the software PC: mode set, mode query and
// display combination query, programming the adapter as a VGA BIOS does.

#include <cstdint>

#include "platform/software_pc.h"

namespace unchained::platform {

struct ModeInfo {
  std::uint8_t columns;
  std::uint8_t mode;
};

struct DisplayCombination {
  std::uint8_t status;  // 1Ah when the function is supported
  std::uint8_t active_display;
};

inline constexpr std::uint8_t kDisplayVgaColour = 0x08;
inline constexpr std::uint8_t kDisplayEgaColour = 0x04;

void bios_set_mode(SoftwarePc& machine, std::uint8_t mode);
// The text screen of 25, 28, 43 or 50 rows that DOS's MODE command or the
// character generator functions (INT 10h 1114h, 1111h, 1112h) leave after
// mode 3: the ROM font of the cell height (8x16, 8x14, 8x8) in plane 2, the
// cell height, the rows and the regen size. Other counts are ignored.
void bios_set_text_rows(SoftwarePc& machine, unsigned rows);
ModeInfo bios_get_mode(const SoftwarePc& machine);
DisplayCombination bios_display_combination(const SoftwarePc& machine);

}  // namespace unchained::platform
