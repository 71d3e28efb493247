#include "show/water_reflection.h"

#include "platform/vga/vga_registers.h"

namespace unchained {

namespace {
using platform::kGcMode;
constexpr std::uint8_t kWriteMode1 = 0x41;
constexpr std::uint8_t kWriteMode0 = 0x40;
}  // namespace

void WaterReflection::draw_reflection() {
  // Latched copies move four pixels, one per plane, with one read and one write.
  pc_.vga_write_reg(platform::VgaUnit::graphics, kGcMode, kWriteMode1);
  pc_.set_map_mask(0x0F);
  auto d = static_cast<std::uint16_t>(state_.back_page_offset + kFirstRowOffset);
  auto s = static_cast<std::uint16_t>(d + planar::kRowBytes);
  unsigned i = state_.ripple_index;
  for (unsigned k = 0; k < kRows; ++k) {
    pc_.planar_copy_run(s, d, planar::kRowBytes);  // REP MOVSB: a read and a write per byte
    s = static_cast<std::uint16_t>(s + planar::kRowBytes);
    d = static_cast<std::uint16_t>(d + planar::kRowBytes);
    s = static_cast<std::uint16_t>(s - planar::kRowBytes * content_.RippleTable[i]);
    i = (i + 1) % 64;
  }
  pc_.vga_write_reg(platform::VgaUnit::graphics, kGcMode, kWriteMode0);  // the scroller writes in mode 0
  if (--state_.ripple_countdown == 0) {
    state_.ripple_countdown = kRippleFrames;
    state_.ripple_index = static_cast<std::uint8_t>((state_.ripple_index + 1) % 64);
  }
}

}  // namespace unchained
