#include "platform/display_frame.h"

#include <array>

namespace unchained::platform {

namespace {

constexpr std::uint8_t kCrtcMaxScanLine = 0x09;
constexpr std::uint8_t kCrtcOffset = 0x13;
constexpr std::uint8_t kCrtcUnderline = 0x14;
constexpr std::uint8_t kCrtcModeControl = 0x17;
constexpr std::uint8_t kGcMisc = 0x06;
constexpr std::uint8_t kAcModeControl = 0x10;
constexpr std::uint8_t kAcColorSelect = 0x14;

using RgbTable = std::array<std::array<std::uint8_t, 3>, 256>;

RgbTable dac_colours(const VgaAdapter& vga) {
  RgbTable table{};
  for (unsigned i = 0; i < 256; ++i) {
    const unsigned entry = i & vga.pel_mask;
    for (unsigned c = 0; c < 3; ++c) table[i][c] = widen_dac(vga.dac[entry * 3 + c]);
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
  out.pixels.resize(static_cast<std::size_t>(width) * height * 3);
}

// Until the adapter has its character generator, a cell shows its
// character as a solid block in the foreground colour.
bool placeholder_glyph_pixel(std::uint8_t character, unsigned dot, unsigned line) {
  if (character == 0x00 || character == 0x20 || character == 0xFF) return false;
  return dot >= 1 && dot <= 6 && line >= 4 && line <= 12;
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
  std::uint8_t* dst = out.pixels.data();
  for (int y = 0; y < kGraphicsHeight; ++y) {
    const std::uint32_t row = vga_.latched_display_start() + row_advance * static_cast<std::uint32_t>(y);
    for (std::uint32_t c = 0; c < kGraphicsWidth / 4; ++c) {
      const std::uint32_t a = plane_address(vga_, row + c);
      for (unsigned p = 0; p < 4; ++p) {
        const auto& rgb = colours[vga_.planes[p][a]];
        *dst++ = rgb[0];
        *dst++ = rgb[1];
        *dst++ = rgb[2];
      }
    }
  }
}

void DisplayFrame::render_text(RgbImage& out) const {
  resize(out, kTextWidth, kTextHeight);
  const RgbTable colours = dac_colours(vga_);
  const unsigned cell_height = (vga_.crtc[kCrtcMaxScanLine] & 0x1F) + 1u;
  const std::uint32_t row_advance = 2u * vga_.crtc[kCrtcOffset];
  const bool blink_enabled = vga_.attribute[kAcModeControl] & 0x08;
  auto colour_of = [&](unsigned attribute_index) -> const std::array<std::uint8_t, 3>& {
    const std::uint8_t palette = vga_.attribute[attribute_index & 0x0F];
    unsigned index = palette & 0x3F;
    if (vga_.attribute[kAcModeControl] & 0x80) {
      index = ((vga_.attribute[kAcColorSelect] & 0x03u) << 4) | (palette & 0x0Fu);
    }
    index |= (vga_.attribute[kAcColorSelect] & 0x0Cu) << 4;
    return colours[index & 0xFF];
  };
  std::uint8_t* dst = out.pixels.data();
  for (unsigned y = 0; y < static_cast<unsigned>(kTextHeight); ++y) {
    const unsigned row = y / cell_height;
    const unsigned line = y % cell_height;
    const std::uint32_t counter = vga_.latched_display_start() + row_advance * row;
    for (unsigned column = 0; column < 80; ++column) {
      const std::uint32_t a = plane_address(vga_, counter + column);
      const std::uint8_t character = vga_.planes[0][a];
      const std::uint8_t attribute = vga_.planes[1][a];
      const auto& fg = colour_of(attribute & 0x0F);
      const auto& bg = colour_of(blink_enabled ? (attribute >> 4) & 0x07 : attribute >> 4);
      for (unsigned dot = 0; dot < 9; ++dot) {
        const auto& rgb = placeholder_glyph_pixel(character, dot, line) ? fg : bg;
        *dst++ = rgb[0];
        *dst++ = rgb[1];
        *dst++ = rgb[2];
      }
    }
  }
}

}  // namespace unchained::platform
