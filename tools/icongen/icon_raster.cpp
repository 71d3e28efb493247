/*
 * Walks the icon's pixels inside the framed mark and divides each position back to the mark pixel
 * that covers it.
 */
#include "icon_raster.h"

#include "icon_frame.h"

namespace icongen {

RgbaImage render_icon(const MarkPixels& mark, const unchained::Palette& palette, int size) {
  const IconFrame frame = frame_mark(mark, size);
  RgbaImage image{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 4), 0)};
  for (int y = 0; y < mark.height * frame.block; ++y)
    for (int x = 0; x < mark.width * frame.block; ++x) {
      // With a block of 3, columns 0 to 2 read mark column 0 and column 3 starts column 1.
      const std::uint8_t entry = mark.at(x / frame.block, y / frame.block);
      // Entry 0 keeps the buffer's zero fill, so alpha stays 0.
      if (entry == 0) continue;
      const Colour c = entry_colour(palette, entry);
      std::uint8_t* out = &image.pixels[static_cast<std::size_t>(((frame.top + y) * size + frame.left + x) * 4)];
      out[0] = c.r;
      out[1] = c.g;
      out[2] = c.b;
      out[3] = 255;
    }
  return image;
}

}  // namespace icongen
