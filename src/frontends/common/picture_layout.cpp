/*
 * Fits a picture into an output by integer arithmetic and hands back a centred rectangle in output
 * pixels. The plain fit takes the full width or the full height, whichever runs out first; the
 * whole-number fit tries each pair of scale factors that fits and turns to the plain one when none
 * does. An output with no area gives an all-zero rectangle from either.
 */
#include "frontends/common/picture_layout.h"

#include <cmath>

#include "platform/vga/display_aspect.h"

namespace unchained::frontends {

namespace {

constexpr int kAspectWidth = platform::kDisplayAspect.width;
constexpr int kAspectHeight = platform::kDisplayAspect.height;

// An odd pixel left over goes to the right or the bottom, as the halves round down.
PictureRect centred(int output_width, int output_height, int width, int height) {
  return {(output_width - width) / 2, (output_height - height) / 2, width, height};
}

}  // namespace

PictureRect four_by_three(int output_width, int output_height) {
  if (output_width <= 0 || output_height <= 0) return {};
  // Cross-multiplied, so the shapes are compared without rounding: 1920 x 1080 gives 5760 against
  // 4320, so the height limits and the result is 1440 x 1080 at x = 240.
  if (output_width * kAspectHeight <= output_height * kAspectWidth) {
    return centred(output_width, output_height, output_width, output_width * kAspectHeight / kAspectWidth);
  }
  return centred(output_width, output_height, output_height * kAspectWidth / kAspectHeight, output_height);
}

PictureRect integer_scaled(int output_width, int output_height, int frame_width, int frame_height) {
  if (frame_width <= 0 || frame_height <= 0) return four_by_three(output_width, output_height);
  const int most_across = output_width / frame_width;
  const int most_down = output_height / frame_height;
  if (most_across < 1 || most_down < 1) return four_by_three(output_width, output_height);
  // Nearness to 4:3 as the size of the log of the shape's ratio to it, so
  // too wide and too tall by the same factor count alike.
  const double want = static_cast<double>(kAspectWidth) / kAspectHeight;
  int best_across = 1;
  int best_down = 1;
  double best_error = 0;
  // Negative until a pair has been taken, so 1 x 1, which fits by now, is accepted whatever its
  // error.
  long best_area = -1;
  for (int down = 1; down <= most_down; ++down) {
    for (int across = 1; across <= most_across; ++across) {
      const long width = static_cast<long>(across) * frame_width;
      const long height = static_cast<long>(down) * frame_height;
      const double error = std::fabs(std::log(static_cast<double>(width) / static_cast<double>(height) / want));
      const long area = width * height;
      // Ratios of whole numbers that are equal differ here only by rounding.
      constexpr double kSame = 1e-9;
      // Equal shapes go to the larger: with 320 x 200 frames in 3200 x 2400, 10 x 12 replaces 5 x
      // 6.
      if (best_area < 0 || error < best_error - kSame || (error < best_error + kSame && area > best_area)) {
        best_across = across;
        best_down = down;
        best_error = error;
        best_area = area;
      }
    }
  }
  return centred(output_width, output_height, best_across * frame_width, best_down * frame_height);
}

}  // namespace unchained::frontends
