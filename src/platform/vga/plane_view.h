#pragma once
// Video memory as four planes of 64 KiB, read-only: the bytes, the display
// start the CRTC took at the frame's retrace, and in text modes where the
// character generator's two maps lie in plane 2.

#include <cstdint>

#include "platform/vga/vga_adapter.h"
#include "platform/vga/vga_registers.h"

namespace unchained::platform {

class PlaneView {
 public:
  explicit PlaneView(const VgaAdapter& vga) : vga_(vga) {}

  std::uint8_t byte(unsigned plane, std::uint32_t offset) const { return vga_.plane(plane, offset); }
  // The offset in every plane at which the frame's picture starts.
  std::uint16_t display_start() const { return vga_.latched_display_start(); }
  bool is_graphics() const { return vga_.graphics[kGcMisc] & kGcGraphicsMode; }
  // The stretch of every plane the picture is drawn from: it starts at the
  // display start, and its rows of scan lines fill the 400 visible lines.
  std::uint32_t shown_offset() const { return vga_.crtc_addressing().plane_offset(display_start()); }
  std::uint32_t shown_bytes() const {
    const std::uint8_t max_scan = vga_.crtc[kCrtcMaxScanLine];
    const unsigned row_lines = ((max_scan & kCrtcRowScanBits) + 1u) * (max_scan & kCrtcScanDoubling ? 2u : 1u);
    const auto rows = static_cast<std::uint32_t>((kVisibleLines + row_lines - 1) / row_lines);
    const CrtcAddressing addressing = vga_.crtc_addressing();
    const std::uint32_t bytes = rows * (addressing.row_advance << addressing.shift);
    return bytes < kPlaneBytes ? bytes : kPlaneBytes;
  }

  // Text modes: the plane 2 offsets of the maps the character map select
  // names (A for attributes with bit 3 set, B for the others), and the
  // glyph rows a text row shows.
  std::uint32_t font_map_a() const { return character_map_offset(character_map_a(select())); }
  std::uint32_t font_map_b() const { return character_map_offset(character_map_b(select())); }
  unsigned glyph_lines() const { return (vga_.crtc[kCrtcMaxScanLine] & kCrtcRowScanBits) + 1u; }

 private:
  std::uint8_t select() const { return vga_.sequencer[kSeqCharacterMapSelect]; }
  const VgaAdapter& vga_;
};

}  // namespace unchained::platform
