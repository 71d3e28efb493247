#pragma once
// PNG files of display frames (libpng). Every file carries the pixel
// aspect that shows the frame at 4:3 (its pHYs chunk), as a VGA monitor
// stretched every mode over the same tube: 5:6 for 320 x 200, 20:27 for
// 720 x 400 text, 5:3 for 320 x 400 raster frames.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/vga/rgb_image.h"

namespace unchained::frontends {

// pHYs's pixels per unit across and down for an image shown at 4:3, in
// lowest terms: a pixel is 1/across wide and 1/down tall.
struct PixelDensity {
  std::uint32_t across;
  std::uint32_t down;
};
PixelDensity density_for_four_by_three(int width, int height);
// The image's pixels as drawn (square) for a picture of the machine, or as
// shown at 4:3 for a display frame.
PixelDensity pixel_density(const platform::RgbImage& image, bool square_pixels);

// The image as the bytes of an 8-bit RGB PNG file; throws OutputFailed if
// libpng cannot make one (out of memory).
std::string png_bytes(const platform::RgbImage& image);
// The same with the pixel aspect given, as for a picture of square pixels.
std::string png_bytes(const platform::RgbImage& image, PixelDensity density);

// Writes the image as a PNG file at `path`, whole or not at all (see
// output_file.h); throws OutputFailed naming the file and the reason.
void write_png(const std::string& path, const platform::RgbImage& image);
void write_png(const std::string& path, const platform::RgbImage& image, PixelDensity density);

// Writes the image as folder/unchained-NNNN.png with the first number from
// 0001 whose file does not exist yet (never replacing one, even if another
// process makes files at the same time); the path written. Throws
// OutputFailed.
std::filesystem::path write_numbered_png(const std::filesystem::path& folder, const platform::RgbImage& image);
std::filesystem::path write_numbered_png(const std::filesystem::path& folder, const platform::RgbImage& image,
                                         PixelDensity density);

}  // namespace unchained::frontends
