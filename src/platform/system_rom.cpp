#include "platform/system_rom.h"

#include <string_view>

namespace unchained::platform {

SystemRom::SystemRom() {
  // Code-like filler from a fixed xorshift sequence, under a vendor banner.
  std::uint32_t state = 0x1994'1222u;
  for (auto& b : bytes_) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    b = static_cast<std::uint8_t>(state >> 24);
  }
  constexpr std::string_view kBanner = "SOFTPC 386 BIOS (C) 1994 UNCHAINED SYSTEMS";
  for (std::size_t i = 0; i < kBanner.size(); ++i) bytes_[0x10 + i] = static_cast<std::uint8_t>(kBanner[i]);
}

}  // namespace unchained::platform
