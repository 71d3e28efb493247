/*
 * Turns a frame of 32-bit pixels into PNG bytes in memory, then puts them on disk through
 * OutputFile. The pixels are first packed to three bytes each, then libpng encodes them row by
 * row, its write callback appending to a string. Failures inside libpng travel by longjmp and
 * become a false return, which is turned into an OutputFailed exception only once libpng's frames
 * are gone. Encoding is finished before an output file is opened, so a picture that cannot be
 * encoded leaves nothing in the folder.
 */
#include "frontends/common/png_writer.h"

#include <png.h>

#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "frontends/common/output_file.h"
#include "platform/vga/display_aspect.h"

namespace unchained::frontends {

namespace {

constexpr int kAspectWidth = platform::kDisplayAspect.width;
constexpr int kAspectHeight = platform::kDisplayAspect.height;
// The largest number that fits the four digits of the file name.
constexpr int kMaxNumbered = 9999;

// What the encoder is given: packed RGB rows, and where the bytes go.
struct PngPicture {
  const png_byte* rgb;
  png_uint_32 width;
  png_uint_32 height;
  PixelDensity density;
};

// Stops a failed allocation here, since a C++ exception must not unwind through libpng's C frames.
// The catch is also finished by the time the caller reports the error and jumps.
bool append_bytes(std::string& out, const png_byte* data, std::size_t size) noexcept {
  try {
    out.append(reinterpret_cast<const char*>(data), size);
    return true;
  } catch (...) {
    return false;
  }
}

// libpng's callbacks. An error leaves libpng by longjmp to encode_png's
// setjmp; none of the frames it passes holds an object with a destructor.
void write_bytes(png_structp png, png_bytep data, png_size_t size) {
  if (!append_bytes(*static_cast<std::string*>(png_get_io_ptr(png)), data, size)) png_error(png, "out of memory");
}
// Given explicitly because libpng's default flush would treat the io pointer as a FILE, and here
// it is a string.
void flush_nothing(png_structp) {}
// libpng requires that an error handler does not return. The message is dropped; the caller learns
// only that encoding failed.
[[noreturn]] void on_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void on_warning(png_structp, png_const_charp) {}

// The encoder proper, in C's manner: setjmp here, and nothing in this frame
// that a longjmp back to it would have to destroy.
bool encode_png(const PngPicture* picture, std::string* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Errors in the calls below come back here a second time with a nonzero value. `png` and `info`
  // are set before this point and not changed until they are destroyed, so they still hold their
  // values after the jump. `out` may then hold part of a file, which png_bytes throws away.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, write_bytes, flush_nothing);
  png_set_IHDR(png, info, picture->width, picture->height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // With the unit unknown the two numbers give only the shape of a pixel, not a printed size.
  png_set_pHYs(png, info, picture->density.across, picture->density.down, PNG_RESOLUTION_UNKNOWN);
  // On zlib's scale up to 9, this is quicker than the default level and gives somewhat larger
  // files.
  png_set_compression_level(png, 3);
  png_write_info(png, info);
  for (png_uint_32 y = 0; y < picture->height; ++y) {
    // Rows lie end to end without padding, three bytes a pixel; the offset is computed in size_t
    // so that it does not wrap at 32 bits.
    png_write_row(png, picture->rgb + static_cast<std::size_t>(y) * picture->width * 3);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Red is taken from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, so 0x00123456 becomes
// 12 34 56; the top byte is dropped. The encoder reads width * height pixels from the result, so
// the image must hold that many.
std::vector<png_byte> packed_rgb(const platform::RgbImage& image) {
  std::vector<png_byte> rgb(image.pixels.size() * 3);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    rgb[3 * i] = static_cast<png_byte>(image.pixels[i] >> 16);
    rgb[3 * i + 1] = static_cast<png_byte>(image.pixels[i] >> 8);
    rgb[3 * i + 2] = static_cast<png_byte>(image.pixels[i]);
  }
  return rgb;
}

}  // namespace

PixelDensity density_for_four_by_three(int width, int height) {
  // A pixel is (4 / width) wide and (3 / height) tall in picture units, so
  // the picture needs (3 * width) pixels per unit across to (4 * height) down.
  const auto across = static_cast<std::uint32_t>(kAspectHeight * width);
  const auto down = static_cast<std::uint32_t>(kAspectWidth * height);
  // For 320 x 200 this is gcd(960, 800) = 160, giving 6 across to 5 down. It is zero only when
  // both sides are, and the test below then avoids dividing by it.
  const std::uint32_t common = std::gcd(across, down);
  if (common == 0) return {1, 1};
  return {across / common, down / common};
}

PixelDensity pixel_density(const platform::RgbImage& image, bool square_pixels) {
  return square_pixels ? PixelDensity{1, 1} : density_for_four_by_three(image.width, image.height);
}

std::string png_bytes(const platform::RgbImage& image) {
  return png_bytes(image, density_for_four_by_three(image.width, image.height));
}

std::string png_bytes(const platform::RgbImage& image, PixelDensity density) {
  const std::vector<png_byte> rgb = packed_rgb(image);
  const PngPicture picture{rgb.data(), static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height),
                           density};
  std::string out;
  if (!encode_png(&picture, &out))
    throw OutputFailed("cannot encode a PNG of " + std::to_string(image.width) + "x" + std::to_string(image.height));
  return out;
}

void write_png(const std::string& path, const platform::RgbImage& image) {
  write_png(path, image, density_for_four_by_three(image.width, image.height));
}

void write_png(const std::string& path, const platform::RgbImage& image, PixelDensity density) {
  const std::string bytes = png_bytes(image, density);
  OutputFile file(path);
  file.write(bytes);
  file.commit();
}

std::filesystem::path write_numbered_png(const std::filesystem::path& folder, const platform::RgbImage& image) {
  return write_numbered_png(folder, image, density_for_four_by_three(image.width, image.height));
}

std::filesystem::path write_numbered_png(const std::filesystem::path& folder, const platform::RgbImage& image,
                                         PixelDensity density) {
  const std::string bytes = png_bytes(image, density);
  // The first name only settles the folder for the temporary; the name it ends up with is chosen
  // in the loop.
  OutputFile file((folder / "unchained-0001.png").string());
  file.write(bytes);
  for (int n = 1; n <= kMaxNumbered; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "unchained-%04d.png", n);
    const std::filesystem::path path = folder / name;
    // A taken name leaves the temporary in place, so the bytes are written once however many names
    // are tried. With 0001 to 0003 present the file becomes 0004, and a gap in the numbers is
    // filled first.
    if (file.commit_as_new(path.string())) return path;
  }
  throw OutputFailed("cannot write a screenshot in " + folder.string() + ": every number up to " +
                     std::to_string(kMaxNumbered) + " is taken");
}

}  // namespace unchained::frontends
