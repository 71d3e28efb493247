/*
 * Scales a frame by lookup tables that name the source pixel for each output column and row,
 * rebuilt only when a size changes. A draw first marks the frame rows that differ from the
 * previous frame, then walks the output rows downwards, skipping unmarked sources and copying the
 * others from one cached widened row. The output rows written are gathered into bands for the
 * caller.
 */
#include "frontends/common/picture_scaler.h"

#include <cstring>

namespace unchained::frontends {

std::vector<int> nearest_sources(int from, int to) {
  std::vector<int> map(static_cast<std::size_t>(to > 0 ? to : 0));
  for (int i = 0; i < to; ++i) {
    // Centres are compared in half-pixel units: from 2 to 5 gives 0 0 1 1 1. The last index stays
    // below `from`, as 2i + 1 is less than 2 * to.
    map[i] = static_cast<int>((2 * static_cast<long>(i) + 1) * from / (2 * static_cast<long>(to)));
  }
  return map;
}

const std::uint32_t* PictureScaler::output_row(const platform::RgbImage& frame, int source) {
  const std::uint32_t* src = frame.pixels.data() + static_cast<std::size_t>(source) * frame.width;
  if (to_width_ == frame.width) return src;  // at its own size, as it is
  // One cached row is enough, because the row map never decreases and output rows with the same
  // source follow each other.
  if (source == widened_) return row_.data();
  std::uint32_t* out = row_.data();
  if (repeat_ > 0) {
    for (int x = 0; x < frame.width; ++x) {
      const std::uint32_t pixel = src[x];
      for (int n = repeat_; n > 0; --n) *out++ = pixel;
    }
  } else {
    // An output pixel at a time, without a branch: other scales skip or
    // repeat source pixels irregularly (the inspector's picture in a
    // smaller window), which a loop over source pixels mispredicts.
    const int* column = source_column_.data();
    for (int x = 0; x < to_width_; ++x) out[x] = src[column[x]];
  }
  widened_ = source;
  return row_.data();
}

const std::vector<RowBand>& PictureScaler::draw(const platform::RgbImage& frame, const platform::RgbImage* before,
                                                std::uint32_t* dst, std::size_t pitch, int width, int height) {
  bands_.clear();
  if (width <= 0 || height <= 0 || frame.width <= 0 || frame.height <= 0) return bands_;
  if (frame.width != from_width_ || width != to_width_) {
    source_column_ = nearest_sources(frame.width, width);
    // 320 to 1280 gives 4, and 320 to 800 gives 0, which selects the column table.
    repeat_ = width % frame.width == 0 ? width / frame.width : 0;
    row_.resize(static_cast<std::size_t>(width));
    from_width_ = frame.width;
    to_width_ = width;
  }
  if (frame.height != from_height_ || height != to_height_) {
    source_row_ = nearest_sources(frame.height, height);
    from_height_ = frame.height;
    to_height_ = height;
  }

  const bool compare = before && before->width == frame.width && before->height == frame.height;
  // With no comparable previous frame every row counts as changed.
  changed_.assign(static_cast<std::size_t>(frame.height), true);
  if (compare) {
    const std::size_t row_bytes = static_cast<std::size_t>(frame.width) * sizeof(std::uint32_t);
    for (int y = 0; y < frame.height; ++y) {
      const std::size_t offset = static_cast<std::size_t>(y) * frame.width;
      changed_[y] = std::memcmp(frame.pixels.data() + offset, before->pixels.data() + offset, row_bytes) != 0;
    }
  }

  auto* bytes = reinterpret_cast<std::uint8_t*>(dst);
  // The cached row belongs to the last frame drawn; the same row number may now hold other pixels.
  widened_ = -1;
  for (int y = 0; y < height; ++y) {
    const int source = source_row_[y];
    if (!changed_[source]) continue;
    std::memcpy(bytes + static_cast<std::size_t>(y) * pitch, output_row(frame, source),
                static_cast<std::size_t>(width) * sizeof(std::uint32_t));
    // Touching rows join one band: at double height, changed frame rows 0 and 2 give [0, 2) and
    // [4, 6).
    if (!bands_.empty() && bands_.back().end == y) {
      bands_.back().end = y + 1;
    } else {
      bands_.push_back({y, y + 1});
    }
  }
  return bands_;
}

}  // namespace unchained::frontends
