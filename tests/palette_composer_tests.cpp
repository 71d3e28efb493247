// The palette composer: a subtractive fade, and five bars added over the
// gradient and clamped to the fade level.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "content/intro_content.h"
#include "content/show_tables.h"
#include "shared/show_state.h"
#include "show/palette_composer.h"

namespace unchained {
namespace {

struct Composer {
  ShowState state;
  PaletteComposer composer{state, built_in_content()};

  Palette compose(std::uint8_t fade, std::uint8_t phase, std::uint8_t spacing) {
    state.FadeLevel = fade;
    state.bar_phase = phase;
    state.bar_spacing = spacing;
    composer.compose_palette();
    return state.WorkingPalette;
  }
};

using Rgb = std::array<int, 3>;

Rgb entry(const Palette& p, unsigned e) { return {p[3 * e], p[3 * e + 1], p[3 * e + 2]}; }

// Worked by hand from the tables. Bar k reads BarPositionTable entry
// (phase + k * spacing / 2) mod 256, the start row s of its 11 entries
// 96 + s ... 106 + s; the source is lowered by 63 - fade, each bar's amount
// added and the sum held at the fade level.
TEST(PaletteComposer, WorkedEntriesAcrossLevelsPhasesAndSpacings) {
  struct Case {
    std::uint8_t fade, phase, spacing;
    unsigned entry;
    Rgb expected;
    const char* why;
  };
  const Case cases[] = {
      {63, 0, 4, 166, {0, 0, 45}, "bar 0 at row 70: its top row, blue 10, over gradient blue 35"},
      {63, 0, 4, 171, {0, 21, 63}, "bar 0's peak (60 over 33) held at 63; bar 1 at row 73 adds green 21"},
      {30, 0, 4, 171, {0, 21, 30}, "the same at fade 30: gradient 33 - 33 = 0; green 21 is below the fade and stays"},
      {30, 0, 4, 166, {0, 0, 12}, "35 - 33 = 2, and bar 0's 10"},
      {40, 200, 254, 1, {33, 29, 25}, "a warm colour (56, 52, 48) lowered by 23"},
      {40,
       200,
       254,
       101,
       {40, 0, 40},
       "entries 200, 71, 198, 69, 196 (wrapping): bars 0, 2, 4 at rows 1, 0, 0 light red and blue, held at 40"},
      {40, 200, 254, 240, {40, 40, 0}, "bars 1 and 3 at row 139: green and yellow over gradient 6, faded to 0"},
      {1, 128, 100, 171, {0, 0, 1}, "fade 1: bar 0's peak held at 1"},
      {1, 128, 100, 23, {1, 0, 0}, "the enamel's red 63 lowered by 62"},
      {1, 128, 100, 27, {0, 0, 0}, "45 lowered by 62 stops at 0"},
      {63,
       255,
       254,
       162,
       {60, 0, 50},
       "phase 255: bar 0 at row 66 (its top: blue 10), bar 2 at row 63 (red 30) and bar 4 at row 59 (red 30, "
       "its odd blue 4): red 30 + 30, blue 36 + 10 + 4"},
  };
  for (const Case& c : cases) {
    Composer composer;
    EXPECT_EQ(entry(composer.compose(c.fade, c.phase, c.spacing), c.entry), c.expected)
        << "fade " << int(c.fade) << " phase " << int(c.phase) << " spacing " << int(c.spacing) << ", entry " << c.entry
        << ": " << c.why;
  }
}

TEST(PaletteComposer, FadeZeroIsBlackBarsIncluded) {
  Composer composer;
  const Palette p = composer.compose(0, 0, 0);
  EXPECT_TRUE(std::all_of(p.begin(), p.end(), [](std::uint8_t v) { return v == 0; }));
}

TEST(PaletteComposer, FullFadeKeepsTheSourceOutsideTheBarsAndSaturatesBarZerosPeak) {
  Composer composer;
  const Palette p = composer.compose(63, 0, 4);
  for (unsigned i = 0; i < 288; ++i) EXPECT_EQ(p[i], content::SourcePalette[i]) << i;
  const unsigned s = content::BarPositionTable[0];  // 70
  EXPECT_EQ(p[3 * (96 + s + 5) + 2], 63);
}

TEST(PaletteComposer, HalfFadeSubtractsFromColoursAndClampsBarLight) {
  Composer composer;
  // Bar 2 (red) on entry 20 (start row 102), the other bars well away from row 107.
  const Palette p = composer.compose(30, 176, 100);
  EXPECT_EQ(p[3], 23);
  EXPECT_EQ(p[4], 19);
  EXPECT_EQ(p[5], 15);
  const unsigned entry = 96 + 107;  // gradient blue 20, under the red bar's peak
  ASSERT_EQ(content::SourcePalette[3 * entry + 2], 20);
  EXPECT_EQ(p[3 * entry], 30);
  EXPECT_EQ(p[3 * entry + 1], 0);
  EXPECT_EQ(p[3 * entry + 2], 0);
}

TEST(PaletteComposer, SpacingZeroStacksEveryBarOnOneSpan) {
  Composer composer;
  const Palette p = composer.compose(63, 0, 0);
  const unsigned peak = 96 + content::BarPositionTable[0] + 5;
  // Red from bars 2, 3, 4; green from 1, 3; blue from 0, 4: all clamped to 63.
  EXPECT_EQ(p[3 * peak], 63);
  EXPECT_EQ(p[3 * peak + 1], 63);
  EXPECT_EQ(p[3 * peak + 2], 63);
  const unsigned top = 96 + content::BarPositionTable[0];
  EXPECT_EQ(p[3 * top], 30);      // 10 from each of three bars
  EXPECT_EQ(p[3 * top + 1], 20);  // 10 from each of two bars
}

TEST(PaletteComposer, PhaseAdvancesOnePerCallAndWraps) {
  Composer composer;
  composer.compose(63, 255, 4);
  EXPECT_EQ(composer.state.bar_phase, 0);
  composer.composer.compose_palette();
  EXPECT_EQ(composer.state.bar_phase, 1);
}

TEST(BarProfiles, AreStoredWithTheMagentaBarsOddLowerBlues) {
  const auto& profiles = content::BarProfiles;
  auto triple = [&](unsigned bar, unsigned row) {
    return std::array<int, 3>{profiles[bar * 33 + row * 3], profiles[bar * 33 + row * 3 + 1],
                              profiles[bar * 33 + row * 3 + 2]};
  };
  EXPECT_EQ(triple(0, 5), (std::array<int, 3>{0, 0, 60}));
  EXPECT_EQ(triple(1, 0), (std::array<int, 3>{0, 10, 0}));
  EXPECT_EQ(triple(2, 10), (std::array<int, 3>{10, 0, 0}));
  EXPECT_EQ(triple(3, 6), (std::array<int, 3>{50, 50, 0}));
  EXPECT_EQ(triple(4, 5), (std::array<int, 3>{60, 0, 60}));
  EXPECT_EQ(triple(4, 6), (std::array<int, 3>{50, 0, 5}));
  EXPECT_EQ(triple(4, 9), (std::array<int, 3>{20, 0, 2}));
  EXPECT_EQ(triple(4, 10), (std::array<int, 3>{10, 0, 10}));
}

}  // namespace
}  // namespace unchained
