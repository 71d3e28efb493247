/*
 * Encodes an image through libpng onto a C file handle. The outer function owns the handle and a
 * table of row pointers into the image's own pixels, and the inner one runs the libpng calls.
 * Failures in either leave as exceptions, which also close the file.
 */
#include "rgba_png.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace icongen {

namespace {

// unique_ptr does not call its deleter on a null pointer, so a failed open never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Kept apart from the row table's construction: a local that changes
// between setjmp and a longjmp could be clobbered by the jump.
void write_rows(std::FILE* file, const std::filesystem::path& path, const RgbaImage& image, png_bytep* rows) {
  // Null handlers leave libpng's default error handling, which jumps to the setjmp point below.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error(path.string() + ": libpng could not start");
  }
  // libpng reports failures by longjmp.
  if (setjmp(png_jmpbuf(png))) {
    // Nothing else owns the libpng structures, so they are freed before the throw.
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error(path.string() + ": libpng failed while writing");
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}

}  // namespace

void write_rgba_png(const std::filesystem::path& path, const RgbaImage& image) {
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.string().c_str(), "wb"));
  if (!file) throw std::runtime_error(path.string() + ": cannot be written");
  std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
  // Row y starts y * width * 4 bytes in: at width 16, row 2 starts at 128. The cast is needed
  // because libpng's row type is not const, though writing only reads the rows.
  for (int y = 0; y < image.height; ++y)
    rows[static_cast<std::size_t>(y)] =
        const_cast<png_bytep>(&image.pixels[static_cast<std::size_t>(y * image.width * 4)]);
  write_rows(file.get(), path, image, rows.data());
  // Buffered bytes may fail only now, and the closer ignores fclose's result.
  if (std::fflush(file.get()) != 0) throw std::runtime_error(path.string() + ": cannot be written");
}

}  // namespace icongen
