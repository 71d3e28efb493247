#pragma once
// The DAC as a table: each of the 256 entries' three 6-bit components, its
// colour on the monitor, and whether the program wrote it since the frame
// before (when the machine is watched, FrameActivity).

#include <array>
#include <bitset>
#include <cstdint>

#include "platform/vga/rgb_image.h"
#include "platform/vga/vga_registers.h"

namespace unchained::platform {

class VgaAdapter;

struct DacEntryView {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
  bool written;

  // As the DAC sends it, 0x00RRGGBB.
  std::uint32_t rgb() const { return RgbImage::rgb(widen_dac(red), widen_dac(green), widen_dac(blue)); }
};

using DacView = std::array<DacEntryView, kDacEntries>;

// Without `written`, no entry is marked.
DacView dac_view(const VgaAdapter& vga, const std::bitset<kDacEntries>* written);

}  // namespace unchained::platform
