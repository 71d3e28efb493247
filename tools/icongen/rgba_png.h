#pragma once
// Writes an RGBA image as a PNG file.

#include <filesystem>

#include "icon_raster.h"

namespace icongen {

// Throws std::runtime_error if the file cannot be written.
void write_rgba_png(const std::filesystem::path& path, const RgbaImage& image);

}  // namespace icongen
