#include "platform/display_frame.h"

#include "platform/text_display.h"

#include <array>

namespace unchained::platform {

namespace {

constexpr std::uint8_t kCrtcOffset = 0x13;
constexpr std::uint8_t kCrtcUnderline = 0x14;
constexpr std::uint8_t kCrtcModeControl = 0x17;
constexpr std::uint8_t kGcMisc = 0x06;

using RgbTable = std::array<std::uint32_t, 256>;

RgbTable dac_colours(const VgaAdapter& vga) {
  RgbTable table{};
  for (unsigned i = 0; i < 256; ++i) {
    const unsigned entry = (i & vga.pel_mask) * 3;
    table[i] = RgbImage::rgb(widen_dac(vga.dac[entry]), widen_dac(vga.dac[entry + 1]), widen_dac(vga.dac[entry + 2]));
  }
  return table;
}

// The CRTC's memory address counter turned into a plane offset, by the
// addressing mode of registers 14h and 17h.
std::uint32_t plane_address(const VgaAdapter& vga, std::uint32_t counter) {
  if (vga.crtc[kCrtcUnderline] & 0x40) return ((counter << 2) | ((counter >> 14) & 3)) & 0xFFFF;
  if (vga.crtc[kCrtcModeControl] & 0x40) return counter & 0xFFFF;
  const unsigned wrap_bit = (vga.crtc[kCrtcModeControl] & 0x20) ? 15 : 13;
  return ((counter << 1) | ((counter >> wrap_bit) & 1)) & 0xFFFF;
}

void resize(RgbImage& out, int width, int height) {
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<std::size_t>(width) * height);
}

}  // namespace

bool DisplayFrame::is_graphics() const { return vga_.graphics[kGcMisc] & 0x01; }

void DisplayFrame::render(RgbImage& out) const {
  if (is_graphics()) {
    render_graphics(out);
  } else {
    render_text(out);
  }
}

void DisplayFrame::render_graphics(RgbImage& out) const {
  resize(out, kGraphicsWidth, kGraphicsHeight);
  const RgbTable colours = dac_colours(vga_);
  const std::uint32_t row_advance = 2u * vga_.crtc[kCrtcOffset];
  std::uint32_t* dst = out.pixels.data();
  const bool byte_mode = !(vga_.crtc[kCrtcUnderline] & 0x40) && (vga_.crtc[kCrtcModeControl] & 0x40);
  for (int y = 0; y < kGraphicsHeight; ++y) {
    const std::uint32_t row = vga_.latched_display_start() + row_advance * static_cast<std::uint32_t>(y);
    const std::uint32_t first = row & 0xFFFF;
    if (byte_mode && first + kGraphicsWidth / 4 <= kPlaneBytes) {
      // The unchained show: a line is 80 consecutive addresses, each giving
      // the four planes' pixels in order, so it is 320 consecutive bytes.
      const std::uint8_t* src = vga_.memory[first].data();
      for (int x = 0; x < kGraphicsWidth; x += 4, src += 4, dst += 4) {
        // One load for four pixels; the shifts keep plane order on any host.
        const std::uint32_t word = std::uint32_t{src[0]} | (std::uint32_t{src[1]} << 8) |
                                   (std::uint32_t{src[2]} << 16) | (std::uint32_t{src[3]} << 24);
        dst[0] = colours[word & 0xFF];
        dst[1] = colours[(word >> 8) & 0xFF];
        dst[2] = colours[(word >> 16) & 0xFF];
        dst[3] = colours[word >> 24];
      }
      continue;
    }
    for (std::uint32_t c = 0; c < kGraphicsWidth / 4; ++c) {
      // Each character clock shows the four planes' bytes at one address.
      const auto& bytes = vga_.memory[plane_address(vga_, row + c)];
      dst[0] = colours[bytes[0]];
      dst[1] = colours[bytes[1]];
      dst[2] = colours[bytes[2]];
      dst[3] = colours[bytes[3]];
      dst += 4;
    }
  }
}

void DisplayFrame::render_text(RgbImage& out) const { render_text_frame(vga_, number_, out); }

}  // namespace unchained::platform
