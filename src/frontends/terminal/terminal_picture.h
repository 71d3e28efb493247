#pragma once
// A frame's pixels drawn as half-block cells in the fitted rectangle, the
// rest black. The picture is resampled by area averaging in linear light:
// each terminal pixel is the mean of the frame pixels it covers, weighted
// by how much of each it covers. At the sizes terminals offer, a frame
// pixel becomes less than half a terminal pixel; picking one pixel in
// every two or three would make the scroller's thin strokes vanish and
// flicker as they move and the bars shimmer, where averaging keeps them
// visible and lets them glide by fractions of a cell. Averaging in linear
// light keeps thin bright strokes as bright as the eye sees them.

#include <array>
#include <cstdint>
#include <vector>

#include "frontends/terminal/terminal_fit.h"
#include "frontends/terminal/terminal_painter.h"
#include "platform/vga/display_frame.h"

namespace unchained::frontends {

class HalfBlockScaler {
 public:
  HalfBlockScaler();

  // Draws `image` into `grid` (of the terminal's size) at `fit`.
  void draw(const platform::RgbImage& image, const PictureFit& fit, CellGrid& grid);

 private:
  // Which source pixels a target pixel covers along one axis, and how much
  // of each: target i covers [i*n, (i+1)*n) where source j covers
  // [j*m, (j+1)*m), n and m the source and target lengths. The sources of
  // a target are consecutive; the weights are the overlaps scaled to sum
  // to 1 << kWeightBits, so a mean is a shift.
  static constexpr unsigned kWeightBits = 16;
  static constexpr std::uint32_t kHalf = std::uint32_t{1} << (kWeightBits - 1);  // rounds a weighted sum
  struct Axis {
    int source = 0;
    int target = 0;
    std::vector<std::uint32_t> first_tap;     // taps of target i: [first_tap[i], first_tap[i+1])
    std::vector<std::uint32_t> first_source;  // the source of target i's first tap
    std::vector<std::uint32_t> weight;
    void prepare(int source_length, int target_length);
  };

  bool take_shape(const platform::RgbImage& image, const PictureFit& fit);
  void resample_across(const platform::RgbImage& image, bool same_shape);
  void linearise_row(const std::uint32_t* source);
  void resample_row_across(std::size_t y);
  void resample_down();
  void resample_column_down(std::size_t k);
  void put_cells(const PictureFit& fit, CellGrid& grid) const;

  std::array<std::uint16_t, 256> to_linear_{};
  std::vector<std::uint8_t> to_srgb_;  // by 16-bit linear value
  Axis across_;
  Axis down_;
  // The last picture drawn, with what came of it: a frame changes only
  // some of its rows, and the work of the others is kept.
  platform::RgbImage previous_;
  std::vector<bool> row_changed_;
  std::vector<std::uint16_t> linear_row_;    // a source row in linear light: 3 channels a pixel
  std::vector<std::uint16_t> columns_done_;  // source rows, resampled across: 3 channels a pixel
  std::vector<std::uint32_t> pixels_;        // the fitted picture, row-major
};

}  // namespace unchained::frontends
