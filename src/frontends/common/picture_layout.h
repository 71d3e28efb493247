#pragma once
// Where the picture goes in an output (the window, the page's canvas): the
// largest 4:3 rectangle, centred, or with integer scaling only whole
// multiples of the frame's pixels.

namespace unchained::frontends {

struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
  bool operator==(const PictureRect&) const = default;
};

// The largest 4:3 rectangle inside the output, centred; the rest stays black.
PictureRect four_by_three(int output_width, int output_height);

// Each frame pixel becomes a block of sx x sy output pixels, whole numbers
// both: of the pairs that fit, the one whose picture comes nearest to 4:3,
// and the largest of those. 320 x 200 frames reach 4:3 exactly at 5 x 6;
// in a 1280 x 1024 output they take 4 x 5 (1280 x 1000). An output too
// small for the frame at 1 x 1 falls back to four_by_three.
PictureRect integer_scaled(int output_width, int output_height, int frame_width, int frame_height);

}  // namespace unchained::frontends
