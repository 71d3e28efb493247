/*
 * Scales a frame to the video's size by lookup and writes it as raw bytes in one of two layouts.
 * make_video_picture chooses the layout; both makers size the buffer with video_picture_bytes and
 * ask nearest_sources which frame column and row each output pixel comes from. They fill each
 * plane from the top down, and the order matters: a row with the same source as the one above is
 * copied from it, which must be complete by then.
 */
#include "frontends/common/video_picture.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "frontends/common/picture_scaler.h"

namespace unchained::frontends {

namespace {

static_assert(std::endian::native == std::endian::little, "0x00RRGGBB pixels are bgr0 in memory on this host only");

// BT.709 in limited range in 16-bit fixed point: luma from one pixel,
// chroma from the sums of the four pixels a sample stands for.
constexpr int fixed(double v) { return static_cast<int>(v * 65536 + (v < 0 ? -0.5 : 0.5)); }
constexpr double kKr = 0.2126;
constexpr double kKb = 0.0722;
constexpr double kKg = 1 - kKr - kKb;
constexpr double kLumaRange = 219.0 / 255;
constexpr double kChromaRange = 224.0 / 255;
constexpr int kYr = fixed(kLumaRange * kKr);
constexpr int kYg = fixed(kLumaRange * kKg);
constexpr int kYb = fixed(kLumaRange * kKb);
// Cb is (B - Y') / (2 (1 - Kb)), Cr is (R - Y') / (2 (1 - Kr)); each set of
// coefficients sums to 0 exactly, so that every grey has chroma 128.
constexpr int kUr = fixed(-kChromaRange * kKr / (2 * (1 - kKb)));
constexpr int kUg = fixed(-kChromaRange * kKg / (2 * (1 - kKb)));
// The last coefficient takes up the rounding of the other two: -6596 and -22189 give 28785.
constexpr int kUb = -(kUr + kUg);
constexpr int kVg = fixed(-kChromaRange * kKg / (2 * (1 - kKr)));
constexpr int kVb = fixed(-kChromaRange * kKb / (2 * (1 - kKr)));
constexpr int kVr = -(kVg + kVb);

constexpr int red(std::uint32_t p) { return static_cast<int>(p >> 16 & 0xFF); }
constexpr int green(std::uint32_t p) { return static_cast<int>(p >> 8 & 0xFF); }
constexpr int blue(std::uint32_t p) { return static_cast<int>(p & 0xFF); }

constexpr std::uint8_t luma(std::uint32_t p) {
  // 16 << 16 is the black level and 1 << 15 rounds to nearest. For white the coefficients 11966,
  // 40254 and 4064 sum to 56284; times 255 plus both offsets is 15433764, and >> 16 gives 235.
  return static_cast<std::uint8_t>((kYr * red(p) + kYg * green(p) + kYb * blue(p) + (16 << 16) + (1 << 15)) >> 16);
}

// A chroma sample from channel sums of four pixels (each up to 4 x 255).
constexpr std::uint8_t chroma(int cr, int cg, int cb, int r, int g, int b) {
  // The shift drops 16 bits of fraction and 2 more to divide by four pixels, so the 128 and the
  // rounding half are scaled to match. Four pure blue pixels have b = 1020: 28785 x 1020 plus the
  // offsets is 63046204, and >> 18 gives Cb 240.
  return static_cast<std::uint8_t>((cr * r + cg * g + cb * b + (128 << 18) + (1 << 17)) >> 18);
}

const std::uint32_t* row_of(const platform::RgbImage& frame, int y) {
  return frame.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width);
}

void make_yuv420(const platform::RgbImage& frame, VideoSize size, std::string& out) {
  const auto width = static_cast<std::size_t>(size.width);
  const int chroma_width = (size.width + 1) / 2;
  const int chroma_height = (size.height + 1) / 2;
  const auto chroma_plane = static_cast<std::size_t>(chroma_width) * static_cast<std::size_t>(chroma_height);
  out.resize(video_picture_bytes(size, VideoPixels::yuv420));
  // Taken after the resize, which may move the storage. The planes follow one another: Y, Cb, Cr.
  auto* const y_plane = reinterpret_cast<std::uint8_t*>(out.data());
  std::uint8_t* const u_plane = y_plane + width * static_cast<std::size_t>(size.height);
  std::uint8_t* const v_plane = u_plane + chroma_plane;
  const std::vector<int> columns = nearest_sources(frame.width, size.width);
  const std::vector<int> rows = nearest_sources(frame.height, size.height);

  // Luma: each frame row once, widened into the output rows it covers.
  std::vector<std::uint8_t> row_luma(static_cast<std::size_t>(frame.width));
  for (int y = 0; y < size.height; ++y) {
    std::uint8_t* line = y_plane + static_cast<std::size_t>(y) * width;
    if (y > 0 && rows[y] == rows[y - 1]) {
      std::memcpy(line, line - width, width);
      continue;
    }
    const std::uint32_t* source = row_of(frame, rows[y]);
    // Luma is worked out once a frame pixel and then looked up, so widening 320 columns to 640
    // costs 320 conversions, not 640.
    for (int x = 0; x < frame.width; ++x) row_luma[x] = luma(source[x]);
    for (std::size_t x = 0; x < width; ++x) line[x] = row_luma[columns[x]];
  }

  // Chroma: a sample per 2 x 2 pixels (the last row or column alone in an
  // odd size); rows from the same two frame rows as the row above are copies.
  const auto row_below = [&](int y) { return rows[std::min(y + 1, size.height - 1)]; };
  const auto chroma_row = static_cast<std::size_t>(chroma_width);
  for (int j = 0; j < chroma_height; ++j) {
    std::uint8_t* u = u_plane + static_cast<std::size_t>(j) * chroma_row;
    std::uint8_t* v = v_plane + static_cast<std::size_t>(j) * chroma_row;
    const int top = rows[2 * j];
    const int bottom = row_below(2 * j);
    // With output rows taken from frame rows 0 0 0 0 1 1 1 1, chroma row 1 has the pair 0, 0 like
    // chroma row 0 and is copied; chroma row 2 has 1, 1 and is computed.
    if (j > 0 && top == rows[2 * j - 2] && bottom == row_below(2 * j - 2)) {
      std::memcpy(u, u - chroma_row, chroma_row);
      std::memcpy(v, v - chroma_row, chroma_row);
      continue;
    }
    const std::uint32_t* upper = row_of(frame, top);
    const std::uint32_t* lower = row_of(frame, bottom);
    for (int i = 0; i < chroma_width; ++i) {
      const int left = columns[2 * i];
      const int right = columns[std::min(2 * i + 1, size.width - 1)];
      // A pixel that the scaling or an odd edge repeats is counted again, so there are four terms
      // every time and the fixed divisor in chroma() holds.
      const std::uint32_t a = upper[left], b = upper[right], c = lower[left], d = lower[right];
      const int r = red(a) + red(b) + red(c) + red(d);
      const int g = green(a) + green(b) + green(c) + green(d);
      const int bl = blue(a) + blue(b) + blue(c) + blue(d);
      u[i] = chroma(kUr, kUg, kUb, r, g, bl);
      v[i] = chroma(kVr, kVg, kVb, r, g, bl);
    }
  }
}

void make_bgr0(const platform::RgbImage& frame, VideoSize size, std::string& out) {
  const std::size_t row_bytes = static_cast<std::size_t>(size.width) * sizeof(std::uint32_t);
  out.resize(video_picture_bytes(size, VideoPixels::bgr0));
  char* const picture = out.data();
  const std::vector<int> columns = nearest_sources(frame.width, size.width);
  const std::vector<int> rows = nearest_sources(frame.height, size.height);
  std::vector<std::uint32_t> line(static_cast<std::size_t>(size.width));
  for (int y = 0; y < size.height; ++y) {
    char* at = picture + static_cast<std::size_t>(y) * row_bytes;
    if (y > 0 && rows[y] == rows[y - 1]) {
      std::memcpy(at, at - row_bytes, row_bytes);
      continue;
    }
    const std::uint32_t* source = row_of(frame, rows[y]);
    for (std::size_t x = 0; x < line.size(); ++x) line[x] = source[columns[x]];
    // The buffer holds chars, so the row is built aside as 32-bit pixels and copied in as bytes,
    // whatever its alignment.
    std::memcpy(at, line.data(), row_bytes);
  }
}

}  // namespace

std::size_t video_picture_bytes(VideoSize size, VideoPixels pixels) {
  const auto width = static_cast<std::size_t>(size.width);
  const auto height = static_cast<std::size_t>(size.height);
  if (pixels == VideoPixels::bgr0) return width * height * 4;
  // The halves round up as in make_yuv420, and the two must agree or the planes overrun the
  // buffer: 5 x 3 takes 15 + 2 x 3 x 2 = 27 bytes.
  return width * height + 2 * ((width + 1) / 2) * ((height + 1) / 2);
}

void make_video_picture(const platform::RgbImage& frame, VideoSize size, VideoPixels pixels, std::string& out) {
  if (pixels == VideoPixels::bgr0) {
    make_bgr0(frame, size, out);
  } else {
    make_yuv420(frame, size, out);
  }
}

}  // namespace unchained::frontends
