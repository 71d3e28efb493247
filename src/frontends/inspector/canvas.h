#pragma once
// Drawing on an RGB picture for the inspector's panels: rectangles,
// outlines, pictures scaled in, and text in the PC's own 8x8 ROM font, so
// that the panels speak the machine's typeface and need no font of the
// host's.

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "platform/vga/rgb_image.h"

namespace unchained::frontends::inspector {

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

inline constexpr int kGlyphSize = 8;

class Canvas {
 public:
  // Draws into `image`, which it sizes and clears to `background`. An image
  // that has the size already was drawn the same way before: then only the
  // rectangles in `redrawn` are cleared, where what is drawn changes; the
  // caller draws everything else that changes over in full.
  Canvas(platform::RgbImage& image, int width, int height, std::uint32_t background,
         std::initializer_list<Rect> redrawn = {});

  void fill(Rect r, std::uint32_t colour);
  // A line one pixel wide round the inside of `r`.
  void outline(Rect r, std::uint32_t colour);
  void pixel(int x, int y, std::uint32_t colour) {
    if (x >= 0 && y >= 0 && x < image_.width && y < image_.height)
      image_
          .pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width) + static_cast<std::size_t>(x)] =
          colour;
  }
  // Code page 437 text from (x, y), 8 pixels a character, cut after
  // `max_chars` if that is given; returns the x after its last character.
  int text(int x, int y, std::string_view bytes, std::uint32_t colour, int max_chars = -1);
  // `picture` stretched over `r`, each pixel the source pixel nearest its centre.
  void picture(Rect r, const platform::RgbImage& picture);

  // Whether it was all cleared: nothing drawn before is left.
  bool fresh() const { return fresh_; }
  int width() const { return image_.width; }
  int height() const { return image_.height; }
  // Row y's pixels, for a caller that keeps inside the picture itself.
  std::uint32_t* row(int y) {
    return image_.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width);
  }
  bool contains(Rect r) const {
    return r.x >= 0 && r.y >= 0 && r.x + r.width <= image_.width && r.y + r.height <= image_.height;
  }

 private:
  platform::RgbImage& image_;
  bool fresh_ = false;
};

}  // namespace unchained::frontends::inspector
