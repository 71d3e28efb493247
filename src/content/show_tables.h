#pragma once
// The show's fixed tables: the palette, the bar profiles and positions, the
// ripple steps and the font's glyph order.

#include <array>
#include <cstdint>

#include "platform/vga/palette.h"

namespace unchained::content {

namespace detail {

consteval Palette make_source_palette() {
  Palette p{};
  auto set = [&p](unsigned entry, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    p[3 * entry] = r;
    p[3 * entry + 1] = g;
    p[3 * entry + 2] = b;
  };
  // The browns and oranges of the face and the font, a red, then black.
  constexpr std::uint8_t kWarm[15][3] = {{56, 52, 48}, {56, 52, 40}, {56, 48, 24}, {56, 40, 20}, {52, 32, 16},
                                         {48, 24, 12}, {40, 20, 8},  {36, 16, 4},  {32, 12, 4},  {28, 4, 0},
                                         {22, 3, 0},   {16, 2, 0},   {11, 1, 0},   {5, 0, 0},    {2, 0, 0}};
  for (unsigned i = 0; i < 15; ++i) set(1 + i, kWarm[i][0], kWarm[i][1], kWarm[i][2]);
  set(26, 63, 0, 0);
  set(27, 41, 0, 0);
  // The blues of the frame and the logo, brightest first.
  constexpr std::uint8_t kBlues[32] = {63, 61, 59, 57, 54, 52, 50, 48, 46, 44, 42, 40, 38, 36, 34, 32,
                                       30, 28, 26, 24, 22, 20, 18, 16, 14, 12, 10, 8,  6,  4,  2,  0};
  for (unsigned i = 0; i < 32; ++i) set(32 + i, 0, 0, kBlues[i]);
  // The backdrop gradient, one entry per picture row from entry 96.
  constexpr std::uint8_t kGradient[160] = {
      63, 62, 62, 61, 61, 61, 60, 60, 59, 59, 59, 58, 58, 57, 57, 57, 56, 56, 55, 55, 55, 54, 54, 54, 53, 53, 52,
      52, 52, 51, 51, 50, 50, 50, 49, 49, 48, 48, 48, 47, 47, 46, 46, 46, 45, 45, 44, 44, 44, 43, 43, 42, 42, 42,
      41, 41, 40, 40, 40, 39, 39, 38, 38, 38, 37, 37, 36, 36, 36, 35, 35, 34, 34, 34, 33, 33, 33, 32, 32, 31, 31,
      31, 30, 30, 29, 29, 29, 28, 28, 27, 27, 27, 26, 26, 25, 25, 25, 24, 24, 23, 23, 23, 22, 22, 21, 21, 21, 20,
      20, 19, 19, 19, 18, 18, 17, 17, 17, 16, 16, 15, 15, 15, 14, 14, 13, 13, 13, 12, 12, 12, 11, 11, 10, 10, 10,
      9,  9,  8,  8,  8,  7,  7,  6,  6,  6,  5,  5,  4,  4,  4,  3,  3,  2,  2,  2,  1,  1,  0,  0,  0};
  for (unsigned i = 0; i < 160; ++i) set(96 + i, 0, 0, kGradient[i]);
  return p;
}

consteval std::array<std::uint8_t, 165> make_bar_profiles() {
  // Per bar: which components light up, and for the lower half the amounts
  // as stored (the magenta bar's blues there are 5, 4, 3, 2 and 10).
  constexpr std::uint8_t kRamp[11] = {10, 20, 30, 40, 50, 60, 50, 40, 30, 20, 10};
  constexpr bool kLit[5][3] = {
      {false, false, true}, {false, true, false}, {true, false, false}, {true, true, false}, {true, false, true}};
  std::array<std::uint8_t, 165> out{};
  for (unsigned bar = 0; bar < 5; ++bar)
    for (unsigned row = 0; row < 11; ++row)
      for (unsigned c = 0; c < 3; ++c) out[bar * 33 + row * 3 + c] = kLit[bar][c] ? kRamp[row] : 0;
  constexpr std::uint8_t kMagentaLowerBlue[5] = {5, 4, 3, 2, 10};
  for (unsigned row = 6; row < 11; ++row) out[4 * 33 + row * 3 + 2] = kMagentaLowerBlue[row - 6];
  return out;
}

}  // namespace detail

inline constexpr Palette SourcePalette = detail::make_source_palette();

// Five bars of 11 (R, G, B) amounts, top row first.
inline constexpr std::array<std::uint8_t, 165> BarProfiles = detail::make_bar_profiles();

// The start row (0..139) of a bar read from each entry: one slow sweep.
inline constexpr std::array<std::uint8_t, 256> BarPositionTable = {
    70,  71,  73,  75,  76,  78,  80,  81,  83,  85,  86,  88,  90,  91,  93,  95,  96,  98,  99,  101, 102, 104,
    105, 107, 108, 110, 111, 112, 114, 115, 116, 118, 119, 120, 121, 122, 123, 125, 126, 127, 128, 128, 129, 130,
    131, 132, 133, 133, 134, 135, 135, 136, 136, 137, 137, 138, 138, 138, 139, 139, 139, 139, 139, 139, 139, 139,
    139, 139, 139, 139, 139, 139, 138, 138, 138, 137, 137, 136, 136, 135, 134, 134, 133, 132, 131, 131, 130, 129,
    128, 127, 126, 125, 124, 123, 122, 121, 119, 118, 117, 116, 114, 113, 112, 110, 109, 108, 106, 105, 103, 102,
    100, 99,  97,  95,  94,  92,  91,  89,  87,  86,  84,  82,  81,  79,  77,  75,  74,  72,  70,  69,  67,  65,
    64,  62,  60,  58,  57,  55,  53,  52,  50,  48,  47,  45,  44,  42,  40,  39,  37,  36,  34,  33,  31,  30,
    29,  27,  26,  25,  23,  22,  21,  20,  18,  17,  16,  15,  14,  13,  12,  11,  10,  9,   8,   8,   7,   6,
    5,   5,   4,   3,   3,   2,   2,   1,   1,   1,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    0,   0,   1,   1,   1,   2,   2,   3,   3,   4,   4,   5,   6,   6,   7,   8,   9,   10,  11,  11,  12,  13,
    14,  16,  17,  18,  19,  20,  21,  23,  24,  25,  27,  28,  29,  31,  32,  34,  35,  37,  38,  40,  41,  43,
    44,  46,  48,  49,  51,  53,  54,  56,  58,  59,  61,  63,  64,  66,
};

// Row steps (2..6) of the reflection, one per destination row.
inline constexpr std::array<std::uint8_t, 64> RippleTable = {
    2, 2, 2, 2, 3, 3, 4, 4, 5, 5, 6, 5, 5, 4, 4, 3, 3, 2, 2, 2, 2, 2, 3, 3, 4, 4, 5, 5, 6, 5, 5, 4,
    4, 3, 3, 2, 2, 2, 2, 2, 3, 3, 4, 4, 5, 5, 6, 5, 5, 4, 4, 3, 3, 2, 2, 2, 2, 2, 3, 3, 4, 4, 5, 5,
};

// The character of each font cell, in cell order; 00h marks a cell no
// character names (a NUL never reaches the lookup).
inline constexpr std::array<std::uint8_t, 60> GlyphOrder = {
    ' ', 'A', 'B',  'C',  'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M',  'N', 'O', 'P', 'Q', 'R', 'S',
    'T', 'U', 'V',  'W',  'X', 'Y', 'Z', '0', '1', '2', '3', '4', '5', '6',  '7', '8', '9', '?', ',', ';',
    ':', '!', '\'', 0xF8, '$', '.', 's', 'b', '^', '_', '-', '(', ')', 0xA0, 0,   0,   0,   0,   0,   0,
};

}  // namespace unchained::content
