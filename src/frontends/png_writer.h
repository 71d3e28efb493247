#pragma once
// PNG files of display frames (libpng).

#include <string>

#include "platform/display_frame.h"

namespace unchained::frontends {

// Writes the image as an 8-bit RGB PNG; false if the file cannot be written.
bool write_png(const std::string& path, const platform::RgbImage& image);

}  // namespace unchained::frontends
