/*
 * Places pictures and text screens in a terminal, centred, with odd leftover space going to the
 * right and bottom. Pictures are sized in half rows or in whole cells and rounded to what the
 * terminal can show. For text, place_text checks the width, then rows_kept runs a RowDropper
 * through its three passes in a fixed order and cuts what still does not fit.
 */
#include "frontends/terminal/terminal_fit.h"

#include <algorithm>

#include "frontends/common/picture_layout.h"
#include "platform/vga/display_aspect.h"

namespace unchained::frontends {

PictureFit fit_picture(int columns, int rows) {
  constexpr platform::DisplayAspect kAspect = platform::kDisplayAspect;
  PictureFit fit;
  if (columns <= 0 || rows <= 0) return fit;
  const int half_rows = 2 * rows;
  // At 4:3, 80 x 24 cells have 48 half rows, so the width is min(80, 64) = 64, the height 48 and
  // the left margin 8.
  fit.width = std::max(1, std::min(columns, half_rows * kAspect.width / kAspect.height));
  // Rounded to the nearest half row, within the terminal.
  fit.height = std::max(1, std::min(half_rows, (fit.width * kAspect.height * 2 + kAspect.width) / (kAspect.width * 2)));
  fit.left = (columns - fit.width) / 2;
  fit.top = (half_rows - fit.height) / 2;
  return fit;
}

CellRect fit_picture_cells(int columns, int rows, int cell_width, int cell_height) {
  CellRect fit;
  if (columns <= 0 || rows <= 0) return fit;
  if (cell_width <= 0 || cell_height <= 0) {
    cell_width = 1;
    cell_height = 2;
  }
  // In pixels, then to the nearest whole cell, within the terminal.
  const PictureRect picture = four_by_three(columns * cell_width, rows * cell_height);
  // Adding half a cell before dividing rounds to the nearest. The early return for empty terminals
  // also keeps clamp's upper bound from falling below 1.
  fit.columns = std::clamp((picture.width + cell_width / 2) / cell_width, 1, columns);
  fit.rows = std::clamp((picture.height + cell_height / 2) / cell_height, 1, rows);
  fit.left = (columns - fit.columns) / 2;
  fit.top = (rows - fit.rows) / 2;
  return fit;
}

namespace {

// Which rows stay while a screen is brought down to its room.
class RowDropper {
 public:
  // Holds a reference to blank, which must outlive the dropper. Where the rows already fit,
  // excess_ is zero or negative and no pass drops anything.
  RowDropper(const std::vector<bool>& blank, int room)
      : blank_(blank), keep_(blank.size(), true), excess_(static_cast<int>(blank.size()) - std::max(room, 0)) {}

  void drop_from_the_bottom() {
    for (int r = size() - 1; r >= 0 && excess_ > 0 && droppable(r); --r) drop(r);
  }
  void drop_from_the_top() {
    for (int r = 0; r < size() && excess_ > 0 && keep_[at(r)] && droppable(r); ++r) drop(r);
  }
  // Interior runs: the longest loses its last row, the lowest of equals.
  void drop_between() {
    while (excess_ > 0) {
      int best_end = -1;
      int best_length = 0;
      for (int r = 0; r < size();) {
        if (!keep_[at(r)] || !droppable(r)) {
          ++r;
          continue;
        }
        int end = r;
        while (end < size() && keep_[at(end)] && droppable(end)) ++end;
        // Taking equals too makes the lowest run win: runs of 3 and 2 with two rows to lose become
        // 2 and 2, then 2 and 1.
        if (end - r >= best_length) {
          best_length = end - r;
          best_end = end;
        }
        r = end;
      }
      // No blank row is left; excess_ stays above zero and rows_kept has to cut.
      if (best_length == 0) return;
      // Dropping a run's last row leaves the rest in one piece, so the next scan measures it
      // correctly.
      drop(best_end - 1);
    }
  }
  std::vector<int> kept() const {
    std::vector<int> rows;
    for (int r = 0; r < size(); ++r)
      if (keep_[at(r)]) rows.push_back(r);
    return rows;
  }

 private:
  int size() const { return static_cast<int>(blank_.size()); }
  static std::size_t at(int r) { return static_cast<std::size_t>(r); }
  bool droppable(int r) const { return blank_[at(r)]; }
  void drop(int r) {
    keep_[at(r)] = false;
    --excess_;
  }

  const std::vector<bool>& blank_;
  std::vector<bool> keep_;
  int excess_;
};

}  // namespace

std::vector<int> rows_kept(const std::vector<bool>& blank, int cursor_row, int room) {
  RowDropper dropper(blank, room);
  dropper.drop_from_the_bottom();
  dropper.drop_from_the_top();
  dropper.drop_between();
  std::vector<int> rows = dropper.kept();
  const auto fits = static_cast<std::size_t>(std::max(room, 0));
  if (rows.size() <= fits) return rows;
  // Cut: from the top, or down to the cursor's row or the last kept above it.
  const auto above_cursor =
      static_cast<std::size_t>(std::upper_bound(rows.begin(), rows.end(), cursor_row) - rows.begin());
  // With rows 0 to 29 kept, room for 24 and the cursor on row 27, above_cursor is 28 and rows 4 to
  // 27 are returned. A cursor of -1 counts none, so the cut is from the top.
  const std::size_t end = std::max(fits, above_cursor);
  return std::vector<int>(rows.begin() + static_cast<std::ptrdiff_t>(end - fits),
                          rows.begin() + static_cast<std::ptrdiff_t>(end));
}

std::optional<TextPlace> place_text(int columns, int rows, int text_columns, const std::vector<bool>& blank,
                                    int cursor_row) {
  if (columns < text_columns || rows <= 0) return std::nullopt;
  TextPlace place;
  place.rows = rows_kept(blank, cursor_row, rows);
  place.left = (columns - text_columns) / 2;
  // Never negative, as rows_kept returns at most `rows` entries.
  place.top = (rows - static_cast<int>(place.rows.size())) / 2;
  return place;
}

}  // namespace unchained::frontends
