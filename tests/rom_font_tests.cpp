// The video ROM's three fonts as the build makes them from console-data and
// the recipes: checked against bitmaps of the IBM ROM fonts known from
// elsewhere, the line characters against the cell's edges, the blank cells,
// and the code page's Unicode table.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cp437_font.h"
#include "platform/rom_fonts.h"

namespace unchained::platform {
namespace {

struct Font {
  const char* name;
  std::span<const std::uint8_t> glyphs;
  unsigned lines;
};

const std::array<Font, 3> kFonts = {{
    {"8x16", kRomFont8x16, 16},
    {"8x14", kRomFont8x14, 14},
    {"8x8", kRomFont8x8, 8},
}};

std::vector<std::uint8_t> glyph(const Font& font, unsigned code) {
  const auto first = font.glyphs.begin() + static_cast<std::ptrdiff_t>(font.lines * code);
  return {first, first + font.lines};
}

// ---------------------------------------------------------------- sizes and blanks

TEST(RomFontTest, EachFontHas256GlyphsOfItsHeight) {
  for (const Font& font : kFonts) EXPECT_EQ(font.glyphs.size(), 256u * font.lines) << font.name;
  EXPECT_EQ(kCp437Font.data(), kRomFont8x16.data()) << "25-row text screens are in the ROM's 8x16";
}

TEST(RomFontTest, OnlyTheNullTheSpaceAndFFhAreBlank) {
  for (const Font& font : kFonts) {
    for (unsigned code = 0; code < 256; ++code) {
      const std::vector<std::uint8_t> lines = glyph(font, code);
      const bool blank = std::all_of(lines.begin(), lines.end(), [](std::uint8_t l) { return l == 0; });
      EXPECT_EQ(blank, code == 0x00 || code == 0x20 || code == 0xFF) << font.name << " cell " << std::hex << code;
    }
  }
}

// ---------------------------------------------------------------- known shapes

struct KnownGlyph {
  unsigned lines;
  std::uint8_t code;
  std::vector<std::uint8_t> bitmap;
};

const Font& font_of(unsigned lines) {
  for (const Font& font : kFonts)
    if (font.lines == lines) return font;
  throw std::logic_error("no such font");
}

// Written down from the IBM ROMs: the VGA's 8x16, the EGA's 8x14 the VGA
// keeps for 350-line modes, and the CGA's 8x8 it keeps for 43 and 50 rows.
TEST(RomFontTest, GlyphsHaveTheShapesOfTheIbmRoms) {
  const std::vector<KnownGlyph> kKnown = {
      // 8x16: the capitals on lines 2-11, two dots wide; the zero slashed.
      {16, 'A', {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00}},
      {16, 'a', {0x00, 0x00, 0x00, 0x00, 0x00, 0x78, 0x0C, 0x7C, 0xCC, 0xCC, 0xCC, 0x76, 0x00, 0x00, 0x00, 0x00}},
      {16, '0', {0x00, 0x00, 0x7C, 0xC6, 0xC6, 0xCE, 0xDE, 0xF6, 0xE6, 0xC6, 0xC6, 0x7C, 0x00, 0x00, 0x00, 0x00}},
      {16, 'T', {0x00, 0x00, 0xFF, 0xDB, 0x99, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x3C, 0x00, 0x00, 0x00, 0x00}},
      {16, 0x01, {0x00, 0x00, 0x7E, 0x81, 0xA5, 0x81, 0x81, 0xBD, 0x99, 0x81, 0x81, 0x7E, 0x00, 0x00, 0x00, 0x00}},
      // 8x14: the capitals on lines 2-10.
      {14, 'A', {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00}},
      {14, 'a', {0x00, 0x00, 0x00, 0x00, 0x00, 0x78, 0x0C, 0x7C, 0xCC, 0xCC, 0x76, 0x00, 0x00, 0x00}},
      {14, '0', {0x00, 0x00, 0x7C, 0xC6, 0xCE, 0xDE, 0xF6, 0xE6, 0xC6, 0xC6, 0x7C, 0x00, 0x00, 0x00}},
      {14, 0x01, {0x00, 0x00, 0x7E, 0x81, 0xA5, 0x81, 0x81, 0xBD, 0x99, 0x81, 0x7E, 0x00, 0x00, 0x00}},
      {14, 0x9D, {0x00, 0x00, 0x66, 0x66, 0x3C, 0x18, 0x7E, 0x18, 0x7E, 0x18, 0x18, 0x00, 0x00, 0x00}},  // ¥
      {14, 0xAF, {0x00, 0x00, 0x00, 0x00, 0xD8, 0x6C, 0x36, 0x6C, 0xD8, 0x00, 0x00, 0x00, 0x00, 0x00}},  // »
      // 8x8: the CGA's wide A and its lines of the upper half.
      {8, 'A', {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00}},
      {8, 'a', {0x00, 0x00, 0x78, 0x0C, 0x7C, 0xCC, 0x76, 0x00}},
      {8, '0', {0x7C, 0xC6, 0xCE, 0xDE, 0xF6, 0xE6, 0x7C, 0x00}},
      {8, 0x83, {0x7E, 0xC3, 0x3C, 0x06, 0x3E, 0x66, 0x3F, 0x00}},  // â
      {8, 0x9B, {0x18, 0x18, 0x7E, 0xC0, 0xC0, 0x7E, 0x18, 0x18}},  // ¢
      {8, 0x9D, {0xCC, 0xCC, 0x78, 0xFC, 0x30, 0xFC, 0x30, 0x30}},  // ¥
      {8, 0xAF, {0x00, 0xCC, 0x66, 0x33, 0x66, 0xCC, 0x00, 0x00}},  // »
      {8, 0xB2, {0xDB, 0x77, 0xDB, 0xEE, 0xDB, 0x77, 0xDB, 0xEE}},  // ▓
      {8, 0xE4, {0xFC, 0xCC, 0x60, 0x30, 0x60, 0xCC, 0xFC, 0x00}},  // Σ
  };
  for (const KnownGlyph& known : kKnown) {
    EXPECT_EQ(glyph(font_of(known.lines), known.code), known.bitmap)
        << "8x" << known.lines << " cell " << std::hex << int{known.code};
  }
}

// The 14-line cent sign: a 'c' open to the right with the stem through it,
// not code page 865's ø that the source font has in this cell.
TEST(RomFontTest, The8x14CentSignIsACWithAStem) {
  const std::vector<std::uint8_t> cent = glyph(font_of(14), 0x9B);
  std::vector<std::uint8_t> lit;
  for (const std::uint8_t l : cent)
    if (l != 0) lit.push_back(l);
  ASSERT_GE(lit.size(), 6u);
  EXPECT_EQ(lit.front(), 0x18);
  EXPECT_EQ(lit.back(), 0x18);
  EXPECT_NE(std::find(lit.begin(), lit.end(), 0xC0), lit.end()) << "the open side of the c";
}

// ---------------------------------------------------------------- line characters

enum Arm : std::uint8_t { kNone, kSingle, kDouble };

struct LineCharacter {
  std::uint8_t code;
  Arm up, down, left, right;
};

// Every line and corner character of B3h-DAh, by the arms it draws.
constexpr std::array<LineCharacter, 40> kLineCharacters = {{
    {0xB3, kSingle, kSingle, kNone, kNone},     {0xB4, kSingle, kSingle, kSingle, kNone},
    {0xB5, kSingle, kSingle, kDouble, kNone},   {0xB6, kDouble, kDouble, kSingle, kNone},
    {0xB7, kNone, kDouble, kSingle, kNone},     {0xB8, kNone, kSingle, kDouble, kNone},
    {0xB9, kDouble, kDouble, kDouble, kNone},   {0xBA, kDouble, kDouble, kNone, kNone},
    {0xBB, kNone, kDouble, kDouble, kNone},     {0xBC, kDouble, kNone, kDouble, kNone},
    {0xBD, kDouble, kNone, kSingle, kNone},     {0xBE, kSingle, kNone, kDouble, kNone},
    {0xBF, kNone, kSingle, kSingle, kNone},     {0xC0, kSingle, kNone, kNone, kSingle},
    {0xC1, kSingle, kNone, kSingle, kSingle},   {0xC2, kNone, kSingle, kSingle, kSingle},
    {0xC3, kSingle, kSingle, kNone, kSingle},   {0xC4, kNone, kNone, kSingle, kSingle},
    {0xC5, kSingle, kSingle, kSingle, kSingle}, {0xC6, kSingle, kSingle, kNone, kDouble},
    {0xC7, kDouble, kDouble, kNone, kSingle},   {0xC8, kDouble, kNone, kNone, kDouble},
    {0xC9, kNone, kDouble, kNone, kDouble},     {0xCA, kDouble, kNone, kDouble, kDouble},
    {0xCB, kNone, kDouble, kDouble, kDouble},   {0xCC, kDouble, kDouble, kNone, kDouble},
    {0xCD, kNone, kNone, kDouble, kDouble},     {0xCE, kDouble, kDouble, kDouble, kDouble},
    {0xCF, kSingle, kNone, kDouble, kDouble},   {0xD0, kDouble, kNone, kSingle, kSingle},
    {0xD1, kNone, kSingle, kDouble, kDouble},   {0xD2, kNone, kDouble, kSingle, kSingle},
    {0xD3, kDouble, kNone, kNone, kSingle},     {0xD4, kSingle, kNone, kNone, kDouble},
    {0xD5, kNone, kSingle, kNone, kDouble},     {0xD6, kNone, kDouble, kNone, kSingle},
    {0xD7, kDouble, kDouble, kSingle, kSingle}, {0xD8, kSingle, kSingle, kDouble, kDouble},
    {0xD9, kSingle, kNone, kSingle, kNone},     {0xDA, kNone, kSingle, kNone, kSingle},
}};

// The lines on which a glyph's dot column (bit) is lit, as a mask of lines.
std::uint32_t lines_lit_at(const std::vector<std::uint8_t>& g, unsigned bit) {
  std::uint32_t mask = 0;
  for (std::size_t l = 0; l < g.size(); ++l)
    if ((g[l] >> bit) & 1u) mask |= 1u << l;
  return mask;
}

// A vertical stroke fills the same dot columns on every line and a
// horizontal one whole lines, so each arm reaches its edge of the cell and
// meets the neighbouring cell's arm there dot for dot.
TEST(RomFontTest, LineCharactersMeetTheirNeighboursAtTheCellEdges) {
  for (const Font& font : kFonts) {
    SCOPED_TRACE(font.name);
    const std::uint8_t single_column = glyph(font, 0xB3)[0];
    const std::uint8_t double_columns = glyph(font, 0xBA)[0];
    EXPECT_EQ(single_column, 0x18) << "two dots wide, in the middle";
    EXPECT_EQ(double_columns, 0x36) << "two strokes of two dots";
    // The rows the horizontal arms take, from ─ and ═.
    const std::uint32_t single_lines = lines_lit_at(glyph(font, 0xC4), 7);
    const std::uint32_t double_lines = lines_lit_at(glyph(font, 0xCD), 7);
    EXPECT_EQ(std::popcount(single_lines), 1);
    EXPECT_EQ(std::popcount(double_lines), 2);
    for (unsigned l = 0; l < font.lines; ++l) {
      EXPECT_EQ(glyph(font, 0xB3)[l], single_column) << "│ line " << l;
      EXPECT_EQ(glyph(font, 0xBA)[l], double_columns) << "║ line " << l;
      EXPECT_EQ(glyph(font, 0xC4)[l], (single_lines >> l) & 1u ? 0xFF : 0x00) << "─ line " << l;
      EXPECT_EQ(glyph(font, 0xCD)[l], (double_lines >> l) & 1u ? 0xFF : 0x00) << "═ line " << l;
    }
    const auto columns = [&](Arm arm) -> std::uint8_t {
      return arm == kSingle ? single_column : arm == kDouble ? double_columns : 0;
    };
    const auto rows = [&](Arm arm) -> std::uint32_t {
      return arm == kSingle ? single_lines : arm == kDouble ? double_lines : 0;
    };
    for (const LineCharacter& c : kLineCharacters) {
      const std::vector<std::uint8_t> g = glyph(font, c.code);
      SCOPED_TRACE(::testing::Message() << "cell " << std::hex << int{c.code});
      EXPECT_EQ(g.front(), columns(c.up)) << "top edge";
      EXPECT_EQ(g.back(), columns(c.down)) << "bottom edge";
      EXPECT_EQ(lines_lit_at(g, 7), rows(c.left)) << "left edge";
      EXPECT_EQ(lines_lit_at(g, 0), rows(c.right)) << "right edge";
    }
  }
}

// The half blocks split the cell at the line of ─, so a block and a line
// drawn beside it meet (the VGA's 16 lines split 7 over 9).
TEST(RomFontTest, BlocksFillTheirPartOfTheCell) {
  for (const Font& font : kFonts) {
    SCOPED_TRACE(font.name);
    const std::vector<std::uint8_t> line = glyph(font, 0xC4);
    const auto split = static_cast<unsigned>(std::find(line.begin(), line.end(), 0xFF) - line.begin());
    EXPECT_EQ(split, font.lines == 8 ? 4u : 7u);
    for (unsigned l = 0; l < font.lines; ++l) {
      EXPECT_EQ(glyph(font, 0xDB)[l], 0xFF) << "█ line " << l;
      EXPECT_EQ(glyph(font, 0xDC)[l], l < split ? 0x00 : 0xFF) << "▄ line " << l;
      EXPECT_EQ(glyph(font, 0xDD)[l], 0xF0) << "▌ line " << l;
      EXPECT_EQ(glyph(font, 0xDE)[l], 0x0F) << "▐ line " << l;
      EXPECT_EQ(glyph(font, 0xDF)[l], l < split ? 0xFF : 0x00) << "▀ line " << l;
    }
  }
}

// ---------------------------------------------------------------- code page

TEST(RomFontTest, TheCodePageMapsToItsUnicodeCharacters) {
  const std::array<std::pair<std::uint8_t, char32_t>, 17> kSpots = {{
      {0x00, 0x0000},
      {0x01, 0x263A},
      {0x03, 0x2665},
      {0x41, 0x0041},
      {0x7F, 0x2302},
      {0x80, 0x00C7},
      {0x9B, 0x00A2},
      {0x9D, 0x00A5},
      {0xAF, 0x00BB},
      {0xB0, 0x2591},
      {0xB3, 0x2502},
      {0xC4, 0x2500},
      {0xC9, 0x2554},
      {0xDA, 0x250C},
      {0xDB, 0x2588},
      {0xE1, 0x00DF},
      {0xFF, 0x00A0},
  }};
  for (const auto& [byte, code_point] : kSpots) {
    EXPECT_EQ(static_cast<std::uint32_t>(kCp437ToUnicode[byte]), static_cast<std::uint32_t>(code_point))
        << "byte " << int{byte};
  }
}

}  // namespace
}  // namespace unchained::platform
