#pragma once
// Video memory as four planes of 64 KiB, read-only and kept: a copy of the
// bytes taken at one moment, with the display start the CRTC took at the
// frame's retrace, the stretch of the planes the picture is drawn from,
// and in text modes where the character generator's two maps lie in
// plane 2. A copy, so that it outlives the machine it was taken from.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/vga/vga_registers.h"

namespace unchained::platform {

class VgaAdapter;

class PlaneView {
 public:
  explicit PlaneView(const VgaAdapter& vga);

  std::uint8_t byte(unsigned plane, std::uint32_t offset) const {
    return memory_[offset % kPlaneBytes][plane % kPlanes];
  }
  // The offset in every plane at which the frame's picture starts.
  std::uint16_t display_start() const { return display_start_; }
  bool is_graphics() const { return graphics_; }
  // The stretch of every plane the picture is drawn from: it starts at the
  // display start, and its rows of scan lines fill the 400 visible lines.
  std::uint32_t shown_offset() const { return shown_offset_; }
  std::uint32_t shown_bytes() const { return shown_bytes_; }

  // Text modes: the plane 2 offsets of the maps the character map select
  // names (A for attributes with bit 3 set, B for the others), and the
  // glyph rows a text row shows.
  std::uint32_t font_map_a() const { return character_map_offset(character_map_a(map_select_)); }
  std::uint32_t font_map_b() const { return character_map_offset(character_map_b(map_select_)); }
  unsigned glyph_lines() const { return glyph_lines_; }

 private:
  std::vector<std::array<std::uint8_t, kPlanes>> memory_;
  std::uint16_t display_start_;
  bool graphics_;
  std::uint32_t shown_offset_;
  std::uint32_t shown_bytes_;
  std::uint8_t map_select_;
  unsigned glyph_lines_;
};

}  // namespace unchained::platform
