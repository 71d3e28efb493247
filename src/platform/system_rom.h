#pragma once
// The first 4 KiB of the system BIOS ROM at F000:0000. The bytes are
// simulated but fixed, so every run sums them to the same value.

#include <array>
#include <cstdint>

namespace unchained::platform {

class SystemRom {
 public:
  static constexpr std::uint32_t kSize = 0x1000;
  SystemRom();
  std::uint8_t byte(std::uint32_t offset) const { return bytes_[offset % kSize]; }
  std::uint16_t word(std::uint32_t offset) const {
    return static_cast<std::uint16_t>(byte(offset) | (byte(offset + 1) << 8));
  }

 private:
  std::array<std::uint8_t, kSize> bytes_{};
};

}  // namespace unchained::platform
