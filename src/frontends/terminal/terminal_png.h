#pragma once
// A picture as PNG bytes in memory, for a terminal that is sent pictures
// whole. A frame of at most 256 colours (every graphics frame, and the
// text frames' 16) goes as an indexed PNG, a byte a pixel before
// compression and so a fraction of the RGB; one of more colours (a raster
// frame can have them) as 24-bit RGB.

#include <array>
#include <cstdint>
#include <string>

#include "platform/vga/rgb_image.h"

namespace unchained::frontends {

class PngEncoder {
 public:
  // The PNG of `image`, replacing `out`'s contents (left empty if memory ran out).
  void encode(const platform::RgbImage& image, std::string& out);

 private:
  bool index_colours(const platform::RgbImage& image);
  void put_chunk(const char* type, const unsigned char* data, std::size_t size, std::string& out) const;

  // Colour to palette index by open addressing: 0xFFFFFFFF marks a free slot.
  static constexpr std::size_t kSlots = 1024;
  std::array<std::uint32_t, kSlots> slot_colour_{};
  std::array<std::uint8_t, kSlots> slot_index_{};
  std::string palette_;  // 3 bytes a colour
  std::string rows_;     // the filtered rows, a filter byte before each
  std::string deflated_;
};

}  // namespace unchained::frontends
