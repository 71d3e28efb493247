#pragma once
// The rules the show relies on, checked over the finished content before
// anything is written. Each throws ContentError naming the first breach.

#include "indexed_image.h"

namespace contentgen {

// Frame geometry, the background rows, and artwork entries 1-63 only.
void check_picture(const IndexedImage& picture);

// Cell background 21, glyph entries 1-14, blank column 15, every named cell
// drawn and the unnamed ones blank, letters and digits the full height.
void check_font_sheet(const IndexedImage& sheet);

}  // namespace contentgen
