#pragma once
// Nearest-neighbour scaling of a frame into a rectangle of 32-bit pixels,
// for windows drawn without a GPU. Each frame row is widened once and
// copied to all the output rows it covers; rows the previous frame already
// had are left as they are, which in the show spares most of them (the
// backdrop stands still while the scroller and the water move).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/vga/rgb_image.h"

namespace unchained::frontends {

// For each of `to` output pixels in a row (or column), the one of `from`
// source pixels whose centre is nearest its centre.
std::vector<int> nearest_sources(int from, int to);

// Output rows [first, end).
struct RowBand {
  int first;
  int end;
  bool operator==(const RowBand&) const = default;
};

class PictureScaler {
 public:
  // Draws `frame` into the width x height pixels at `dst`, rows `pitch`
  // bytes apart, each output pixel the frame pixel nearest its centre.
  // With `before` (the frame the pixels show now, of the same size), only
  // the rows in which the two differ are drawn. Returns the output rows
  // drawn, in bands.
  const std::vector<RowBand>& draw(const platform::RgbImage& frame, const platform::RgbImage* before,
                                   std::uint32_t* dst, std::size_t pitch, int width, int height);

 private:
  // Source row `source` at the output's width.
  const std::uint32_t* output_row(const platform::RgbImage& frame, int source);

  int from_width_ = -1;
  int from_height_ = -1;
  int to_width_ = -1;
  int to_height_ = -1;
  std::vector<int> source_column_;  // for each output pixel of a row, its source pixel
  int repeat_ = 0;                  // output pixels per source pixel, where the scale is a whole number
  std::vector<int> source_row_;
  std::vector<std::uint32_t> row_;  // the output row last widened
  int widened_ = -1;                // the source row in row_
  std::vector<bool> changed_;       // frame rows that differ from `before`
  std::vector<RowBand> bands_;
};

}  // namespace unchained::frontends
