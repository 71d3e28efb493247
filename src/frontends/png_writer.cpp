/*
 * Writes an image through libpng a row at a time, unpacking each 32-bit pixel into three bytes.
 * The file closes itself on every return, while the libpng structs are destroyed by hand on each
 * path.
 */
#include "frontends/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace unchained::frontends {

bool write_png(const std::string& path, const platform::RgbImage& image) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // No error handler was given above, so a libpng error in the calls below jumps back here; this
  // must therefore come before them.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // A low zlib level, for speed over size.
  png_set_compression_level(png, 3);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<std::size_t>(image.width) * 3);
  for (int y = 0; y < image.height; ++y) {
    const std::uint32_t* src = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
    for (int x = 0; x < image.width; ++x) {
      // 0x123456 becomes the bytes 12h, 34h, 56h.
      row[3 * x] = static_cast<png_byte>(src[x] >> 16);
      row[3 * x + 1] = static_cast<png_byte>(src[x] >> 8);
      row[3 * x + 2] = static_cast<png_byte>(src[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Flushed here because a full disk may show only now, and the result of the closing fclose is
  // dropped.
  return std::fflush(file.get()) == 0;
}

}  // namespace unchained::frontends
