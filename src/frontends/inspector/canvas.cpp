/*
 * Draws into an image the caller owns, either cleared whole or kept from the last drawing with a
 * few rectangles cleared. fill(), and outline() through it, clip to the image; text() clips dot by
 * dot at the edges; picture() draws only where its rectangle fits entirely. The colours are
 * written straight into the pixels, so later drawing covers earlier.
 */
#include "frontends/inspector/canvas.h"

#include <algorithm>
#include <vector>

#include "platform/rom_fonts.h"

namespace unchained::frontends::inspector {

Canvas::Canvas(platform::RgbImage& image, int width, int height, std::uint32_t background,
               std::initializer_list<Rect> redrawn)
    : image_(image) {
  const auto size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // All three must match for the old pixels to be kept; otherwise everything is cleared and
  // `redrawn` is not needed.
  if (image_.width != width || image_.height != height || image_.pixels.size() != size) {
    image_.width = width;
    image_.height = height;
    image_.pixels.assign(size, background);
    fresh_ = true;
    return;
  }
  for (const Rect& r : redrawn) fill(r, background);
}

void Canvas::fill(Rect r, std::uint32_t colour) {
  const int x0 = std::max(r.x, 0);
  const int x1 = std::min(r.x + r.width, image_.width);
  const int y0 = std::max(r.y, 0);
  const int y1 = std::min(r.y + r.height, image_.height);
  for (int y = y0; y < y1; ++y) {
    std::uint32_t* row = image_.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width);
    // A rectangle wholly off one side gives x1 below x0; the max turns that into an empty range
    // instead of a reversed one.
    std::fill(row + x0, row + std::max(x0, x1), colour);
  }
}

void Canvas::outline(Rect r, std::uint32_t colour) {
  fill({r.x, r.y, r.width, 1}, colour);
  fill({r.x, r.y + r.height - 1, r.width, 1}, colour);
  fill({r.x, r.y, 1, r.height}, colour);
  fill({r.x + r.width - 1, r.y, 1, r.height}, colour);
}

int Canvas::text(int x, int y, std::string_view bytes, std::uint32_t colour, int max_chars) {
  if (max_chars >= 0 && bytes.size() > static_cast<std::size_t>(max_chars)) bytes = bytes.substr(0, max_chars);
  for (const char c : bytes) {
    // Through unsigned char, because bytes from 80h up could otherwise be negative and index
    // before the font. Byte 41h starts at 65 * 8 = 520.
    const auto glyph = static_cast<std::size_t>(static_cast<unsigned char>(c)) * kGlyphSize;
    // One test for the whole character lets its dots be written without a check each; a character
    // across an edge goes through pixel(), which clips.
    const bool inside = contains({x, y, kGlyphSize, kGlyphSize});
    for (int line = 0; line < kGlyphSize; ++line) {
      const std::uint8_t bits = platform::kRomFont8x8[glyph + static_cast<std::size_t>(line)];
      if (!bits) continue;
      if (inside) {
        std::uint32_t* out = row(y + line) + x;
        for (int dot = 0; dot < kGlyphSize; ++dot)
          if (bits & (0x80u >> dot)) out[dot] = colour;
        continue;
      }
      for (int dot = 0; dot < kGlyphSize; ++dot)
        if (bits & (0x80u >> dot)) pixel(x + dot, y + line, colour);
    }
    x += kGlyphSize;
  }
  return x;
}

void Canvas::picture(Rect r, const platform::RgbImage& picture) {
  // The rows below are written unchecked, so a rectangle that reaches outside the image is not
  // drawn at all.
  if (picture.width <= 0 || picture.height <= 0 || r.width <= 0 || r.height <= 0 || !contains(r)) return;
  std::vector<int> columns(static_cast<std::size_t>(r.width));
  // The source column under each pixel's centre, in whole numbers: 2 columns widened to 4 give 0,
  // 0, 1, 1, and 4 narrowed to 2 give 1 and 3.
  for (int x = 0; x < r.width; ++x) columns[static_cast<std::size_t>(x)] = (2 * x + 1) * picture.width / (2 * r.width);
  int widened_from = -1;
  for (int y = 0; y < r.height; ++y) {
    const int from = (2 * y + 1) * picture.height / (2 * r.height);
    std::uint32_t* out = row(r.y + y) + r.x;
    // Never true on the first row, as no source row is -1, so there is always a finished row above
    // to copy.
    if (from == widened_from) {  // the row above's source row again
      std::copy(out - image_.width, out - image_.width + r.width, out);
      continue;
    }
    const std::uint32_t* src =
        picture.pixels.data() + static_cast<std::size_t>(from) * static_cast<std::size_t>(picture.width);
    for (int x = 0; x < r.width; ++x) out[x] = src[columns[static_cast<std::size_t>(x)]];
    widened_from = from;
  }
}

}  // namespace unchained::frontends::inspector
