#pragma once
// The DAC as a table: each of the 256 entries' three 6-bit components, its
// colour on the monitor, and whether the program wrote it, and changed it,
// since the frame before (known while the machine is watched,
// FrameActivity). The show loads all 256 entries every frame, so written
// says little there; changed shows what moves.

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
  bool changed;  // a component differs from the frame before

  bool operator==(const DacEntryView&) const = default;
  // As the DAC sends it, 0x00RRGGBB.
  std::uint32_t rgb() const { return RgbImage::rgb(widen_dac(red), widen_dac(green), widen_dac(blue)); }
};

using DacView = std::array<DacEntryView, kDacEntries>;

// The entries written since the frame before, and the DAC as it was then.
struct DacHistory {
  const std::bitset<kDacEntries>& written;
  const std::array<std::uint8_t, kDacBytes>& before;
};

// Without a history, no entry is marked.
DacView dac_view(const VgaAdapter& vga, const DacHistory* history);

}  // namespace unchained::platform
