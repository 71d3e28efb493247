#pragma once
// The DAC's changes within a frame, each with the virtual time at which the
// program made it, so that a frame can be drawn scan line by scan line as
// the beam met the DAC (--raster). Only changes are kept: a palette load
// that rewrites the same values costs nothing.

#include <cstdint>
#include <vector>

#include "platform/vga/vga_registers.h"
#include "platform/vga/vga_timing.h"

namespace unchained::platform {

// Slots 0-767 are the DAC's bytes (entry * 3 + component); this one is the
// pel mask.
inline constexpr std::uint16_t kPelMaskSlot = kDacBytes;

struct DacChange {
  Tick time;
  std::uint16_t slot;
  std::uint8_t before;
  std::uint8_t after;
};

class DacTimeline {
 public:
  void record(Tick time, std::uint16_t slot, std::uint8_t before, std::uint8_t after) {
    if (before != after) changes_.push_back({time, slot, before, after});
  }
  // In the order made, which is time order.
  const std::vector<DacChange>& changes() const { return changes_; }
  // After a frame has been handed over: everything so far lies before the
  // next frame's picture, whose DAC starts from the adapter's as it is then.
  void clear() { changes_.clear(); }

 private:
  std::vector<DacChange> changes_;
};

}  // namespace unchained::platform
