#pragma once
// Where a frame goes in a terminal of a given size. A cell is about twice
// as tall as it is wide, so a half block is about square: the picture is
// fitted in half-cell pixels at the display's 4:3 and centred. Text goes
// cell for cell, centred, where the terminal has room for it.

#include <optional>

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

// The first column and row of a text screen of text_columns x text_rows
// centred in the terminal, or nothing if it does not fit.
struct TextPlace {
  int left = 0;
  int top = 0;
  friend bool operator==(const TextPlace&, const TextPlace&) = default;
};

std::optional<TextPlace> place_text(int columns, int rows, int text_columns, int text_rows);

}  // namespace unchained::frontends
