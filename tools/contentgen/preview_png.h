#pragma once
// PNG previews of the indexed artwork, in the show's palette, so the
// content can be judged by eye without running the intro.

#include <filesystem>

#include "indexed_image.h"
#include "platform/vga/palette.h"

namespace contentgen {

// Writes the image enlarged `scale` times with nearest sampling. Indices of
// the image map through `palette`, whose components are the DAC's 6 bits.
void write_preview_png(const std::filesystem::path& path, const IndexedImage& image,
                       const unchained::Palette& palette, int scale);

// The picture as the show displays it: each background pixel of rows 0..158
// shows the backdrop gradient entry 96 + row.
IndexedImage with_backdrop(const IndexedImage& picture);

}  // namespace contentgen
