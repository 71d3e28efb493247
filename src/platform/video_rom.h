#pragma once
// The video BIOS's ROM on the adapter, at C000:0000 as on a VGA card: beside
// the BIOS's code it holds the character generator's three fonts in code
// page 437, which the mode set and the character generator functions copy
// into plane 2. The system ROM at F000h holds no font.

#include <cstdint>
#include <span>

#include "platform/far_pointer.h"

namespace unchained::platform {

struct VideoRomFont {
  FarPointer address;                    // where the font starts in the ROM
  unsigned lines;                        // bytes a glyph: 16, 14 or 8
  std::span<const std::uint8_t> glyphs;  // 256 glyphs, glyph c at lines * c, bit 7 the leftmost dot
};

inline constexpr std::uint16_t kVideoRomSegment = 0xC000;

// The ROM's font of `lines` lines a glyph (16, 14 or 8; the 8x16 for any other).
VideoRomFont video_rom_font(unsigned lines);

}  // namespace unchained::platform
