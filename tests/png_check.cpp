// png_check FILE...: decodes every PNG named, to its last row and its end
// chunk; names each that does not decode and exits 1 if any did not. For
// the tests that check that no written file is cut short.

#include <png.h>

#include <cstdio>
#include <vector>

namespace {

[[noreturn]] void on_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void on_warning(png_structp, png_const_charp) {}

// In C's manner: nothing in this frame for libpng's longjmp to skip.
bool decodes(std::FILE* file, png_bytep row, png_size_t row_size) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_read_update_info(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (png_get_rowbytes(png, info) > row_size || png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, row, nullptr);
  png_read_end(png, info);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<png_byte> row(1 << 16);
  int bad = 0;
  for (int i = 1; i < argc; ++i) {
    std::FILE* file = std::fopen(argv[i], "rb");
    const bool good = file && decodes(file, row.data(), row.size());
    if (file) std::fclose(file);
    if (!good) {
      std::printf("%s does not decode\n", argv[i]);
      ++bad;
    }
  }
  return bad == 0 ? 0 : 1;
}
