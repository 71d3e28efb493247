#pragma once
// Renders the font source into the 320x48 sheet of 16x16 cells.

#include "glyph_source.h"
#include "indexed_image.h"

namespace contentgen {

struct FontSheetLayout {
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 48;
  static constexpr int kCell = 16;
  static constexpr int kCellsPerRow = 20;
  static constexpr int kCells = 60;
  static constexpr int kInkColumns = 15;  // the last column of a cell stays blank
  static constexpr std::uint8_t kBackground = 21;
  static constexpr std::uint8_t kLightest = 1;
  static constexpr std::uint8_t kDarkest = 14;
};

IndexedImage render_font_sheet(const FontSource& font);

}  // namespace contentgen
