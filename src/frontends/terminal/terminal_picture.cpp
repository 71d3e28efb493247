/*
 * Turns a frame into half-block cells by a separable, weighted resampling: each source row is
 * converted to linear light and shrunk across, then the results are combined down and converted
 * back to sRGB. Drawing settles the shape first, then the across pass, the down pass and the
 * cells, in that order, because each step reads buffers the one before left. The source pixels,
 * the rows shrunk across and the finished pixels are kept between calls, so a row equal to last
 * time's costs a comparison, and a target row is recomputed only if one of its source rows
 * changed.
 */
#include "frontends/terminal/terminal_picture.h"

#include <algorithm>
#include <cmath>

namespace unchained::frontends {

namespace {

// Linear values run from 0 to 65535, so each fits a std::uint16_t and can index the 65536 entries
// of to_srgb_.
constexpr double kLinearMax = 65535.0;

// The two directions of the sRGB transfer curve on values from 0 to 1, each with a straight piece
// near black and a power curve above it.
double srgb_to_linear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
double linear_to_srgb(double v) { return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055; }

}  // namespace

// Fills both tables once, so that drawing needs no pow per pixel. The ends map exactly: 255
// becomes 65535 and comes back as 255.
HalfBlockScaler::HalfBlockScaler() : to_srgb_(65536) {
  for (unsigned v = 0; v < 256; ++v) {
    to_linear_[v] = static_cast<std::uint16_t>(std::lround(srgb_to_linear(v / 255.0) * kLinearMax));
  }
  for (unsigned l = 0; l < to_srgb_.size(); ++l) {
    to_srgb_[l] = static_cast<std::uint8_t>(std::lround(linear_to_srgb(l / kLinearMax) * 255.0));
  }
}

// Works in units where a source pixel is m long and a target pixel n long, so every edge is an
// integer. Shrinking 3 pixels to 2, target 0 covers [0, 3) and overlaps sources 0 and 1 by 2 and
// 1; target 1 starts at source 1 and overlaps by 1 and 2. That gives first_source 0, 1 and
// first_tap 0, 2, 4. Both lengths must be positive, which draw checks beforehand.
void HalfBlockScaler::Axis::prepare(int source_length, int target_length) {
  if (source == source_length && target == target_length) return;
  source = source_length;
  target = target_length;
  first_tap.assign(1, 0);
  first_source.clear();
  weight.clear();
  const auto n = static_cast<std::int64_t>(source_length);
  const auto m = static_cast<std::int64_t>(target_length);
  constexpr std::int64_t kOne = std::int64_t{1} << kWeightBits;
  for (std::int64_t i = 0; i < m; ++i) {
    const std::int64_t begin = i * n;
    const std::int64_t end = begin + n;
    const std::size_t taps = weight.size();
    first_source.push_back(static_cast<std::uint32_t>(begin / m));
    // Overlaps scaled to the fixed-point one, the rounding's remainder
    // given to the largest so they sum to one exactly.
    std::int64_t sum = 0;
    // One past the existing weights means none chosen yet; the loop below adds at least one, since
    // begin / m is less than n.
    std::size_t largest = taps;
    for (std::int64_t j = begin / m; j < n && j * m < end; ++j) {
      const std::int64_t overlap = std::min(end, (j + 1) * m) - std::max(begin, j * m);
      const std::int64_t w = overlap * kOne / n;
      weight.push_back(static_cast<std::uint32_t>(w));
      sum += w;
      if (largest == taps || w > weight[largest]) largest = weight.size() - 1;
    }
    // In the 3 to 2 case the weights round down to 43690 and 21845, one short of 65536, so the
    // first becomes 43691. Without this a flat colour would come out slightly darker.
    weight[largest] = static_cast<std::uint32_t>(weight[largest] + (kOne - sum));
    first_tap.push_back(static_cast<std::uint32_t>(weight.size()));
  }
}

void HalfBlockScaler::draw(const platform::RgbImage& image, const PictureFit& fit, CellGrid& grid) {
  // The grid is cleared even when the picture can't be drawn, so no cell of an earlier picture
  // survives.
  grid.fill({});
  if (fit.width <= 0 || fit.height <= 0 || image.width <= 0 || image.height <= 0) return;
  // Across every source row first, then down: each pass a short weighted
  // sum of consecutive pixels. Sums stay below 2^32: weights sum to 2^16,
  // values are below 2^16.
  const bool same_shape = take_shape(image, fit);
  resample_across(image, same_shape);
  resample_down();
  put_cells(fit, grid);
}

// Sets the axes for this image and fit; whether they are those of the
// last picture, whose kept work then still holds.
bool HalfBlockScaler::take_shape(const platform::RgbImage& image, const PictureFit& fit) {
  // Must be read before the axes are prepared, since prepare overwrites the targets compared here.
  const bool same_shape = previous_.width == image.width && previous_.height == image.height &&
                          across_.target == fit.width && down_.target == fit.height;
  across_.prepare(image.width, fit.width);
  down_.prepare(image.height, fit.height);
  if (!same_shape) {
    previous_.width = image.width;
    previous_.height = image.height;
    previous_.pixels.assign(image.pixels.size(), 0);
  }
  // A new shape marks every row as changed, because the kept results were laid out for other
  // dimensions.
  row_changed_.assign(static_cast<std::size_t>(image.height), !same_shape);
  linear_row_.resize(static_cast<std::size_t>(image.width) * 3);
  // With the shape unchanged this resize leaves the contents alone, which the rows skipped later
  // depend on.
  columns_done_.resize(static_cast<std::size_t>(image.height) * static_cast<std::size_t>(fit.width) * 3);
  pixels_.resize(static_cast<std::size_t>(fit.width) * static_cast<std::size_t>(fit.height));
  return same_shape;
}

// The source rows that differ from the last picture's, resampled across.
void HalfBlockScaler::resample_across(const platform::RgbImage& image, bool same_shape) {
  const auto source_width = static_cast<std::size_t>(image.width);
  for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y) {
    const std::uint32_t* src = image.pixels.data() + y * source_width;
    std::uint32_t* kept = previous_.pixels.data() + y * source_width;
    // An equal row needs nothing more: its result from an earlier picture is still in
    // columns_done_.
    if (same_shape && std::equal(src, src + source_width, kept)) continue;
    std::copy(src, src + source_width, kept);
    row_changed_[y] = true;
    linearise_row(src);
    resample_row_across(y);
  }
}

void HalfBlockScaler::linearise_row(const std::uint32_t* source) {
  for (std::size_t x = 0; x < static_cast<std::size_t>(across_.source); ++x) {
    const std::uint32_t p = source[x];
    linear_row_[3 * x] = to_linear_[(p >> 16) & 0xFF];
    linear_row_[3 * x + 1] = to_linear_[(p >> 8) & 0xFF];
    linear_row_[3 * x + 2] = to_linear_[p & 0xFF];
  }
}

void HalfBlockScaler::resample_row_across(std::size_t y) {
  const auto width = static_cast<std::size_t>(across_.target);
  std::uint16_t* dst = columns_done_.data() + y * width * 3;
  for (std::size_t i = 0; i < width; ++i) {
    const std::uint16_t* p = linear_row_.data() + 3 * static_cast<std::size_t>(across_.first_source[i]);
    // Starting at half makes the shift round to nearest. The largest sum, 65535 * 65536 + 32768,
    // still fits 32 bits and shifts down to 65535.
    std::uint32_t r = kHalf;
    std::uint32_t g = kHalf;
    std::uint32_t b = kHalf;
    for (std::uint32_t t = across_.first_tap[i]; t < across_.first_tap[i + 1]; ++t, p += 3) {
      const std::uint32_t w = across_.weight[t];
      r += w * p[0];
      g += w * p[1];
      b += w * p[2];
    }
    dst[3 * i] = static_cast<std::uint16_t>(r >> kWeightBits);
    dst[3 * i + 1] = static_cast<std::uint16_t>(g >> kWeightBits);
    dst[3 * i + 2] = static_cast<std::uint16_t>(b >> kWeightBits);
  }
}

// The fitted picture's rows that take a changed source row, resampled down.
void HalfBlockScaler::resample_down() {
  for (std::size_t k = 0; k < static_cast<std::size_t>(down_.target); ++k) {
    const std::uint32_t taps = down_.first_tap[k + 1] - down_.first_tap[k];
    // A target row's sources are consecutive, so one range of flags decides. With 3 rows shrunk to
    // 2, a change in row 0 redoes the first target row, a change in row 1 both.
    const auto first = row_changed_.begin() + down_.first_source[k];
    if (std::find(first, first + taps, true) != first + taps) resample_column_down(k);
  }
}

void HalfBlockScaler::resample_column_down(std::size_t k) {
  const auto width = static_cast<std::size_t>(across_.target);
  const std::size_t stride = width * 3;
  std::uint32_t* dst = pixels_.data() + k * width;
  const std::uint16_t* column = columns_done_.data() + static_cast<std::size_t>(down_.first_source[k]) * stride;
  for (std::size_t i = 0; i < width; ++i, column += 3) {
    const std::uint16_t* p = column;
    std::uint32_t r = kHalf;
    std::uint32_t g = kHalf;
    std::uint32_t b = kHalf;
    // Each tap moves one whole row down in columns_done_, while the outer loop moves one pixel
    // right.
    for (std::uint32_t t = down_.first_tap[k]; t < down_.first_tap[k + 1]; ++t, p += stride) {
      const std::uint32_t w = down_.weight[t];
      r += w * p[0];
      g += w * p[1];
      b += w * p[2];
    }
    dst[i] =
        platform::RgbImage::rgb(to_srgb_[r >> kWeightBits], to_srgb_[g >> kWeightBits], to_srgb_[b >> kWeightBits]);
  }
}

// The fitted picture as half blocks, two pixels a cell; half rows outside
// it stay black.
void HalfBlockScaler::put_cells(const PictureFit& fit, CellGrid& grid) const {
  const auto width = static_cast<std::size_t>(fit.width);
  auto at = [&](int column, int half_row) -> std::uint32_t {
    const int y = half_row - fit.top;
    // Only the vertical position is checked; the caller's loop keeps the column inside the
    // picture.
    if (y < 0 || y >= fit.height) return 0;
    return pixels_[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(column - fit.left)];
  };
  // With top 3 and height 4 the picture fills half rows 3 to 6, so rows 1 to 3 are drawn: row 1
  // has a black upper half and row 3 a black lower one. The right and bottom are clipped to the
  // grid; left and top must not be negative.
  const int first_row = fit.top / 2;
  const int end_row = std::min(grid.rows(), (fit.top + fit.height + 1) / 2);
  const int end_column = std::min(grid.columns(), fit.left + fit.width);
  for (int row = first_row; row < end_row; ++row) {
    for (int column = fit.left; column < end_column; ++column) {
      grid.at(column, row) = half_blocks(at(column, 2 * row), at(column, 2 * row + 1));
    }
  }
}

}  // namespace unchained::frontends
