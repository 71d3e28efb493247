#pragma once
// Where the mark sits in a square icon: each of its pixels a square block of
// whole icon pixels, the blocks as large as fit in most of the square, the
// whole centred. Square rather than the show's 5:6 pixels: stretched 5:6,
// the globe turns into an egg.

#include "mark_pixels.h"

namespace icongen {

struct IconFrame {
  int size = 0;           // the icon's side in pixels
  int left = 0, top = 0;  // where the mark's first pixel starts
  int block = 1;          // icon pixels per mark pixel, across and down
};

// Throws std::runtime_error if the mark does not fit the icon even at one
// icon pixel a mark pixel.
IconFrame frame_mark(const MarkPixels& mark, int size);

}  // namespace icongen
