#pragma once
// A picture drawn pixel by pixel, as a painter leaves it: one character per
// pixel, a row of the picture per line, and a key from characters to
// palette entries.
//
//   at X Y           where the first character of the first row goes
//   ink C ENTRY      character C paints palette entry ENTRY (0: leaves the
//                    picture as it is, the background showing through)
//   pixels           then one line per row, up to a line holding 'end'
//
// Outside the rows, '#' starts a comment; the rows themselves hold no
// comments and no spaces.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "indexed_image.h"

namespace contentgen {

struct PixelMap {
  std::string source;  // the file, for messages
  int left = 0, top = 0;
  std::array<int, 256> ink{};  // by character; -1 for one without a key
  std::vector<std::string> rows;
};

PixelMap read_pixel_map(const std::filesystem::path& path);

// Draws the map's inked pixels; throws ContentError if one falls outside
// the picture.
void draw_pixel_map(const PixelMap& map, IndexedImage& picture);

}  // namespace contentgen
