#include "frontends/common/png_writer.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <numeric>
#include <vector>

#include "platform/vga/display_aspect.h"

namespace unchained::frontends {

namespace {

constexpr int kAspectWidth = platform::kDisplayAspect.width;
constexpr int kAspectHeight = platform::kDisplayAspect.height;
constexpr int kMaxNumbered = 9999;

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

bool write_png_to(std::FILE* file, const platform::RgbImage& image) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const PixelDensity density = density_for_four_by_three(image.width, image.height);
  png_set_pHYs(png, info, density.across, density.down, PNG_RESOLUTION_UNKNOWN);
  png_set_compression_level(png, 3);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<std::size_t>(image.width) * 3);
  for (int y = 0; y < image.height; ++y) {
    const std::uint32_t* src = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
    for (int x = 0; x < image.width; ++x) {
      row[3 * x] = static_cast<png_byte>(src[x] >> 16);
      row[3 * x + 1] = static_cast<png_byte>(src[x] >> 8);
      row[3 * x + 2] = static_cast<png_byte>(src[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fflush(file) == 0;
}

}  // namespace

PixelDensity density_for_four_by_three(int width, int height) {
  // A pixel is (4 / width) wide and (3 / height) tall in picture units, so
  // the picture needs (3 * width) pixels per unit across to (4 * height) down.
  const auto across = static_cast<std::uint32_t>(kAspectHeight * width);
  const auto down = static_cast<std::uint32_t>(kAspectWidth * height);
  const std::uint32_t common = std::gcd(across, down);
  if (common == 0) return {1, 1};
  return {across / common, down / common};
}

bool write_png(const std::string& path, const platform::RgbImage& image) {
  File file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  const bool written = write_png_to(file.get(), image);
  return std::fclose(file.release()) == 0 && written;
}

std::optional<std::filesystem::path> write_numbered_png(const std::filesystem::path& folder,
                                                        const platform::RgbImage& image) {
  for (int n = 1; n <= kMaxNumbered; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "unchained-%04d.png", n);
    const std::filesystem::path path = folder / name;
    // Created only if absent, so that a file made in between is never replaced.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return {};
    }
    File file(::fdopen(fd, "wb"), &std::fclose);
    if (!file) {
      ::close(fd);
      std::filesystem::remove(path);
      return {};
    }
    const bool written = write_png_to(file.get(), image);
    if (std::fclose(file.release()) != 0 || !written) {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
      return {};
    }
    return path;
  }
  return {};
}

}  // namespace unchained::frontends
