/*
 * Works out how many colours the terminal takes and brings a frame's colours down to that number.
 * The depth comes from the environment and the terminfo count; a ColourReducer built for it
 * converts its palette to OKLab once. Each colour is then cut to 6 bits a channel, which gives the
 * key into a table filled on demand by a search of that palette. At direct depth the tables stay
 * empty and colours pass through unchanged.
 */
#include "frontends/terminal/terminal_colours.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "frontends/terminal/terminfo.h"
#include "platform/vga/rgb_image.h"

namespace unchained::frontends {

namespace {

// The VGA's 16 text colours in the ANSI order (black, red, green, yellow,
// blue, magenta, cyan, white, then the bright ones).
// clang-format off
constexpr std::uint32_t kAnsiColours[16] = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF,
};
// clang-format on
constexpr unsigned kCubeLevels[6] = {0, 95, 135, 175, 215, 255};
constexpr unsigned kCubeFirst = 16;
constexpr unsigned kGreyFirst = 232;
constexpr unsigned kChannelBits = 6;  // the DAC's

std::uint8_t widen(unsigned six_bits) { return platform::widen_dac(static_cast<std::uint8_t>(six_bits)); }

double linear(unsigned v) {
  const double c = v / 255.0;
  // The straight part of the sRGB curve covers v up to 10: 10 / 255 is 0.039, 11 / 255 is 0.043.
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::array<float, 3> oklab(std::uint32_t rgb) {
  const double r = linear((rgb >> 16) & 0xFF);
  const double g = linear((rgb >> 8) & 0xFF);
  const double b = linear(rgb & 0xFF);
  const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
  const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
  const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
  return {static_cast<float>(0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s),
          static_cast<float>(1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s),
          static_cast<float>(0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s)};
}

}  // namespace

ColourDepth colour_depth(std::string_view colorterm, std::string_view term, std::optional<int> terminfo_colours) {
  if (colorterm == "truecolor" || colorterm == "24bit") return ColourDepth::direct;
  // A known count settles it before the name is looked at: a TERM ending in -256color whose entry
  // says 8 still gets ansi_16.
  if (terminfo_colours) {
    if (*terminfo_colours >= (1 << 24)) return ColourDepth::direct;
    return *terminfo_colours >= 256 ? ColourDepth::indexed_256 : ColourDepth::ansi_16;
  }
  if (term.ends_with("-256color")) return ColourDepth::indexed_256;
  return ColourDepth::ansi_16;
}

ColourDepth colour_depth_here() {
  auto env = [](const char* name) -> std::string_view {
    const char* value = std::getenv(name);
    return value ? value : "";
  };
  const std::string_view term = env("TERM");
  return colour_depth(env("COLORTERM"), term,
                      terminfo_colours(term, terminfo_directories(env("TERMINFO"), env("HOME"), env("TERMINFO_DIRS"))));
}

std::uint32_t indexed_rgb(unsigned n) {
  if (n < kCubeFirst) return kAnsiColours[n];
  if (n < kGreyFirst) {
    const unsigned i = n - kCubeFirst;
    // Three base-6 digits, red the slowest: n = 208 gives i = 192, digits 5, 2, 0, so levels 255,
    // 135, 0.
    return kCubeLevels[i / 36] << 16 | kCubeLevels[i / 6 % 6] << 8 | kCubeLevels[i % 6];
  }
  // From 8 at n = 232 to 238 at n = 255.
  const unsigned grey = 8 + 10 * (n - kGreyFirst);
  return grey << 16 | grey << 8 | grey;
}

ColourReducer::ColourReducer(ColourDepth depth) : depth_(depth) {
  if (depth_ == ColourDepth::direct) return;
  first_candidate_ = depth_ == ColourDepth::indexed_256 ? kCubeFirst : 0;
  const unsigned end = depth_ == ColourDepth::indexed_256 ? 256 : kCubeFirst;
  for (unsigned n = first_candidate_; n < end; ++n) candidate_lab_.push_back(oklab(indexed_rgb(n)));
  nearest_.assign(std::size_t{1} << (3 * kChannelBits), 0);
}

unsigned ColourReducer::nearest(std::uint32_t rgb) const {
  const std::array<float, 3> lab = oklab(rgb);
  float best = std::numeric_limits<float>::max();
  std::size_t index = 0;
  for (std::size_t i = 0; i < candidate_lab_.size(); ++i) {
    const std::array<float, 3>& c = candidate_lab_[i];
    const float d =
        (lab[0] - c[0]) * (lab[0] - c[0]) + (lab[1] - c[1]) * (lab[1] - c[1]) + (lab[2] - c[2]) * (lab[2] - c[2]);
    // Squared distances sort as true ones do, so no root is needed; on a tie the lower index
    // stays.
    if (d < best) {
      best = d;
      index = i;
    }
  }
  return first_candidate_ + static_cast<unsigned>(index);
}

std::uint32_t ColourReducer::reduce(std::uint32_t rgb) {
  if (depth_ == ColourDepth::direct) return rgb;
  constexpr unsigned kDrop = 8 - kChannelBits;
  constexpr unsigned kMask = (1u << kChannelBits) - 1;
  const unsigned r = (rgb >> (16 + kDrop)) & kMask;
  const unsigned g = (rgb >> (8 + kDrop)) & kMask;
  const unsigned b = (rgb >> kDrop) & kMask;
  // 0xFF8000 gives 63, 32, 0 and the key 63 * 4096 + 32 * 64 = 260096, within the table's 2^18
  // slots.
  const std::size_t key = (r << (2 * kChannelBits)) | (g << kChannelBits) | b;
  // The search takes the widened 6-bit colour, not rgb itself, so the result does not depend on
  // which of the 64 colours sharing this key came first.
  if (nearest_[key] == 0)
    nearest_[key] = static_cast<std::uint16_t>(1 + nearest(platform::RgbImage::rgb(widen(r), widen(g), widen(b))));
  return kIndexedColour | (nearest_[key] - 1u);
}

void ColourReducer::reduce(CellGrid& grid) {
  if (depth_ == ColourDepth::direct) return;
  for (int row = 0; row < grid.rows(); ++row) {
    for (int column = 0; column < grid.columns(); ++column) {
      TerminalCell& cell = grid.at(column, row);
      // Different colours can reduce to the same index, so the cell is made anew. The grid must
      // still hold RGB: an indexed colour would be read as RGB and reduced again.
      cell = make_cell(cell.glyph, reduce(cell.fg), reduce(cell.bg));
    }
  }
}

}  // namespace unchained::frontends
