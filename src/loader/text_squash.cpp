#include "loader/text_squash.h"

#include "platform/vga/vga_registers.h"

namespace unchained {

namespace {
using platform::kCrtcMaxScanLine;
}

void TextSquash::squash_text_screen() {
  // Bits 7-5 are read once and written back with every step.
  const std::uint8_t value = pc_.vga_read_reg(platform::VgaUnit::crtc, kCrtcMaxScanLine);
  const auto kept = static_cast<std::uint8_t>(value & 0xE0);
  auto n = static_cast<std::uint8_t>(value & 0x1F);
  while (n != 0) {
    --n;
    pc_.wait_retrace_end();  // each cell height stays for two frames
    pc_.wait_retrace_end();
    pc_.vga_write_reg(platform::VgaUnit::crtc, kCrtcMaxScanLine, kept | n);
  }
}

}  // namespace unchained
