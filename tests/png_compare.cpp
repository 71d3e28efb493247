// png_compare A.png B.png [FROM_ROW]: exits 0 if the two pictures have the
// same size and the same pixels from row FROM_ROW (0 by default) down;
// else names the first pixel that differs and exits 1. For the window's
// tests, which compare its screenshots with headless shots below a title
// line that tells them apart.

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Picture {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  std::vector<png_byte> rgb;
};

bool read(const char* path, Picture& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  image.format = PNG_FORMAT_RGB;
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  out.width = image.width;
  out.height = image.height;
  return png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: png_compare A.png B.png [FROM_ROW]\n");
    return 2;
  }
  Picture a;
  Picture b;
  if (!read(argv[1], a) || !read(argv[2], b)) {
    std::printf("cannot read %s or %s\n", argv[1], argv[2]);
    return 1;
  }
  if (a.width != b.width || a.height != b.height) {
    std::printf("%ux%u against %ux%u\n", a.width, a.height, b.width, b.height);
    return 1;
  }
  const png_uint_32 from = argc > 3 ? static_cast<png_uint_32>(std::strtoul(argv[3], nullptr, 10)) : 0;
  for (png_uint_32 y = from; y < a.height; ++y) {
    for (png_uint_32 x = 0; x < a.width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * a.width + x) * 3;
      if (a.rgb[at] != b.rgb[at] || a.rgb[at + 1] != b.rgb[at + 1] || a.rgb[at + 2] != b.rgb[at + 2]) {
        std::printf("pixel (%u, %u) differs\n", x, y);
        return 1;
      }
    }
  }
  return 0;
}
