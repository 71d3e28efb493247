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
  // The portrait's skin and the scroller font, from the lit cream down to
  // near black; the shadows lean to red and violet, as painted skin does.
  constexpr std::uint8_t kWarm[15][3] = {{56, 52, 48}, {58, 49, 38}, {57, 45, 31}, {55, 40, 26}, {52, 35, 22},
                                         {48, 30, 19}, {43, 25, 16}, {38, 21, 14}, {33, 17, 12}, {28, 13, 11},
                                         {23, 10, 10}, {18, 7, 9},   {13, 5, 8},   {8, 3, 6},    {3, 1, 3}};
  for (unsigned i = 0; i < 15; ++i) set(1 + i, kWarm[i][0], kWarm[i][1], kWarm[i][2]);
  // The UNCHAINED logo's red enamel: a dark rim that parts it from the
  // blue, the body from deep crimson to orange, and a pale lit edge.
  constexpr unsigned kEnamelEntries[14] = {16, 17, 18, 19, 27, 20, 26, 23, 24, 25, 28, 29, 30, 31};
  constexpr std::uint8_t kEnamel[14][3] = {{5, 0, 5},    {20, 1, 6},   {29, 2, 6},   {37, 3, 6},   {45, 5, 6},
                                           {53, 8, 7},   {61, 13, 8},  {63, 24, 12}, {63, 36, 20}, {63, 49, 34},
                                           {63, 60, 50}, {20, 22, 28}, {36, 38, 44}, {54, 56, 60}};
  for (unsigned i = 0; i < 14; ++i) set(kEnamelEntries[i], kEnamel[i][0], kEnamel[i][1], kEnamel[i][2]);
  // The PLANAR logo's chrome, sky over ground, and the scroller frame's
  // rings among them (32 brightest, 40, 50 darkest).
  constexpr std::uint8_t kChrome[22][3] = {
      {12, 32, 63}, {24, 42, 63}, {36, 51, 63}, {48, 58, 63}, {57, 62, 63}, {63, 63, 63}, {4, 20, 54},  {0, 10, 44},
      {0, 8, 40},   {10, 6, 14},  {26, 14, 9},  {36, 21, 11}, {45, 29, 15}, {52, 38, 21}, {58, 47, 30}, {62, 56, 42},
      {63, 62, 54}, {6, 8, 24},   {0, 2, 24},   {2, 3, 12},   {14, 20, 36}, {26, 34, 48}};
  for (unsigned i = 0; i < 22; ++i) set(32 + i, kChrome[i][0], kChrome[i][1], kChrome[i][2]);
  // The group's planet mark: a teal globe and a pale gold ring.
  constexpr std::uint8_t kPlanet[10][3] = {{2, 4, 16},   {0, 16, 30}, {0, 27, 40},  {6, 38, 50},  {20, 50, 58},
                                           {42, 62, 63}, {30, 18, 8}, {50, 38, 18}, {63, 56, 36}, {63, 63, 56}};
  for (unsigned i = 0; i < 10; ++i) set(54 + i, kPlanet[i][0], kPlanet[i][1], kPlanet[i][2]);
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
  // Each bar is a lit tube: dim flanks that rise slowly, then a narrow
  // bright core, so that where bars cross only their cores add up to white.
  // The yellow bar's core stays short of the others: on the bright top of
  // the backdrop a full one would turn white on its own. The magenta bar's
  // lower half is stored as it always was, with blues of 5, 4, 3, 2 and 10.
  constexpr std::uint8_t kTube[11] = {10, 15, 21, 30, 50, 60, 50, 30, 21, 15, 10};
  constexpr std::uint8_t kYellowCore = 54;
  constexpr std::uint8_t kMagentaLowerRed[5] = {50, 30, 21, 20, 10};
  constexpr std::uint8_t kMagentaLowerBlue[5] = {5, 4, 3, 2, 10};
  constexpr bool kLit[5][3] = {
      {false, false, true}, {false, true, false}, {true, false, false}, {true, true, false}, {true, false, true}};
  std::array<std::uint8_t, 165> out{};
  for (unsigned bar = 0; bar < 5; ++bar)
    for (unsigned row = 0; row < 11; ++row)
      for (unsigned c = 0; c < 3; ++c) out[bar * 33 + row * 3 + c] = kLit[bar][c] ? kTube[row] : 0;
  out[3 * 33 + 5 * 3] = out[3 * 33 + 5 * 3 + 1] = kYellowCore;
  for (unsigned row = 6; row < 11; ++row) {
    out[4 * 33 + row * 3] = kMagentaLowerRed[row - 6];
    out[4 * 33 + row * 3 + 2] = kMagentaLowerBlue[row - 6];
  }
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
