#pragma once
// Where a frame goes in a terminal of a given size. A cell is about twice
// as tall as it is wide, so a half block is about square: the picture is
// fitted in half-cell pixels at the display's 4:3 and centred. A picture
// the terminal takes whole is fitted in whole cells, of the size the
// terminal gives. Text goes
// cell for cell, centred, wherever the terminal has its 80 columns.
//
// A text screen with more rows than the terminal gives up its blank rows
// first, in this order, which keeps the screen's shape where it matters:
//   1. blank rows at the bottom, from the bottom up (nothing follows them);
//   2. blank rows at the top, from the top down (the text moves up, as a
//      terminal's would);
//   3. blank runs between text, the longest shortened first, one row at a
//      time, so every gap keeps a row as long as any gap has more; the
//      lowest first where runs are as long;
//   4. the last single blank rows, from the bottom up.
// Where the rows that show something still do not fit, the screen is cut:
// the terminal shows as many of them as it has room for, from the top, or
// ending at the cursor's row (or the last row kept above it) where the
// cursor is further down, as a terminal scrolls to its cursor. The
// cursor's own row goes like any other where it is blank: the screen's
// cursor is not drawn, so a blank row would show nothing of it.

#include <optional>
#include <vector>

namespace unchained::frontends {

// The picture's rectangle: columns across, half rows (two a cell row) down.
struct PictureFit {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PictureFit&, const PictureFit&) = default;
};

PictureFit fit_picture(int columns, int rows);

// A rectangle of whole cells, for a picture the terminal scales itself.
struct CellRect {
  int left = 0;
  int top = 0;
  int columns = 0;
  int rows = 0;
  friend bool operator==(const CellRect&, const CellRect&) = default;
};

// The largest 4:3 rectangle of whole cells, centred, in a terminal of
// `columns` x `rows` cells of `cell_width` x `cell_height` pixels (where the
// terminal says; 0 where not, and a cell is taken as twice as tall as wide).
CellRect fit_picture_cells(int columns, int rows, int cell_width, int cell_height);

// A text screen in the terminal: its first column and, from terminal row
// `top` down, the screen rows shown, in order.
struct TextPlace {
  int left = 0;
  int top = 0;
  std::vector<int> rows;
  friend bool operator==(const TextPlace&, const TextPlace&) = default;
};

// Where a text screen `text_columns` wide goes in a terminal of `columns`
// x `rows`, `blank` saying which of its rows show nothing and `cursor_row`
// the cursor's (-1 for none); nothing if the columns do not fit.
std::optional<TextPlace> place_text(int columns, int rows, int text_columns, const std::vector<bool>& blank,
                                    int cursor_row);

// The screen rows kept, in order, when a screen whose rows are `blank` or
// not is given `room` terminal rows (the rules above).
std::vector<int> rows_kept(const std::vector<bool>& blank, int cursor_row, int room);

}  // namespace unchained::frontends
