/*
 * Turns indexed pictures into RGB PNG files through libpng. One function makes a copy whose
 * background is filled in; the other enlarges an image, looks its pixels up in the palette and
 * writes the result. The pixel buffer, the row pointers into it and the open file must stay alive
 * until libpng has finished with them.
 */
#include "preview_png.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "source_text.h"

namespace contentgen {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Spreads 0..63 over the full 0..255 by repeating the top two bits at the bottom: 63 gives 252 | 3
// = 255, where a plain shift would stop at 252.
std::uint8_t eight_bits(std::uint8_t six) { return static_cast<std::uint8_t>((six << 2) | (six >> 4)); }

}  // namespace

IndexedImage with_backdrop(const IndexedImage& picture) {
  IndexedImage shown = picture;
  // Row 158 maps to 254, the highest value written, so the sum fits the byte; index 0 is what
  // counts as background.
  for (int y = 0; y < std::min(159, shown.height); ++y)
    for (int x = 0; x < shown.width; ++x)
      if (shown.at(x, y) == 0) shown.at(x, y) = static_cast<std::uint8_t>(96 + y);
  return shown;
}

void write_preview_png(const std::filesystem::path& path, const IndexedImage& image,
                       const unchained::Palette& palette, int scale) {
  const int width = image.width * scale;
  const int height = image.height * scale;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width * height * 3));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t entry = image.at(x / scale, y / scale);
      std::uint8_t* out = &rgb[static_cast<std::size_t>((y * width + x) * 3)];
      // An entry takes three consecutive palette components, so index 10 reads components 30 to
      // 32.
      for (std::size_t c = 0; c < 3; ++c) out[c] = eight_bits(palette[3 * entry + c]);
    }

  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.string().c_str(), "wb"));
  if (!file) throw ContentError(path.string() + ": cannot be written");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, &info);
    throw ContentError(path.string() + ": libpng could not start");
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) rows[static_cast<std::size_t>(y)] = &rgb[static_cast<std::size_t>(y * width * 3)];
  // libpng reports failures by longjmp; nothing here owns resources that
  // the jump would skip apart from what is released below it.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    // Throwing after the jump unwinds normally, which closes the file and frees the buffers.
    throw ContentError(path.string() + ": libpng failed while writing");
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}

}  // namespace contentgen
