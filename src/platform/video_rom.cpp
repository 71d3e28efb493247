#include "platform/video_rom.h"

#include "platform/rom_fonts.h"

namespace unchained::platform {

VideoRomFont video_rom_font(unsigned lines) {
  // Laid out one after the other above the BIOS's code, as a VGA ROM keeps them.
  constexpr std::uint16_t kFont8x14 = 0x4000;
  constexpr std::uint16_t kFont8x8 = kFont8x14 + kRomFont8x14.size();
  constexpr std::uint16_t kFont8x16 = kFont8x8 + kRomFont8x8.size();
  switch (lines) {
    case 14: return {{kVideoRomSegment, kFont8x14}, 14, kRomFont8x14};
    case 8: return {{kVideoRomSegment, kFont8x8}, 8, kRomFont8x8};
    default: return {{kVideoRomSegment, kFont8x16}, 16, kRomFont8x16};
  }
}

}  // namespace unchained::platform
