#include "frontends/terminal/terminal_fit.h"

#include <algorithm>

#include "platform/vga/display_aspect.h"

namespace unchained::frontends {

PictureFit fit_picture(int columns, int rows) {
  constexpr platform::DisplayAspect kAspect = platform::kDisplayAspect;
  PictureFit fit;
  if (columns <= 0 || rows <= 0) return fit;
  const int half_rows = 2 * rows;
  fit.width = std::max(1, std::min(columns, half_rows * kAspect.width / kAspect.height));
  // Rounded to the nearest half row, within the terminal.
  fit.height = std::max(1, std::min(half_rows, (fit.width * kAspect.height * 2 + kAspect.width) / (kAspect.width * 2)));
  fit.left = (columns - fit.width) / 2;
  fit.top = (half_rows - fit.height) / 2;
  return fit;
}

std::optional<TextPlace> place_text(int columns, int rows, int text_columns, int text_rows) {
  if (columns < text_columns || rows < text_rows) return std::nullopt;
  return TextPlace{(columns - text_columns) / 2, (rows - text_rows) / 2};
}

}  // namespace unchained::frontends
