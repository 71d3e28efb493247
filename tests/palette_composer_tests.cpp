// The palette composer: a subtractive fade, and five bars added over the
// gradient and clamped to the fade level.

#include <gtest/gtest.h>

#include <algorithm>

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

// Each byte ends as min(fade, faded source + every covering bar's amount).
Palette expected_palette(std::uint8_t fade, std::uint8_t phase, std::uint8_t spacing) {
  const auto& source = content::SourcePalette;
  std::array<int, 768> light{};
  for (unsigned k = 0; k < 5; ++k) {
    const unsigned e = (phase + k * (spacing / 2u)) % 256;
    const unsigned first = 288 + 3u * content::BarPositionTable[e];
    for (unsigned j = 0; j < 33; ++j) light[first + j] += content::BarProfiles[k * 33 + j];
  }
  Palette out{};
  for (unsigned i = 0; i < 768; ++i) {
    const int faded = std::max(0, source[i] - (63 - fade));
    out[i] = static_cast<std::uint8_t>(light[i] ? std::min<int>(fade, faded + light[i]) : faded);
  }
  return out;
}

TEST(PaletteComposer, MatchesTheFadeAndBarRuleAcrossLevelsPhasesAndSpacings) {
  struct Case {
    std::uint8_t fade, phase, spacing;
  };
  for (const Case c : {Case{0, 0, 4}, Case{30, 0, 4}, Case{63, 0, 4}, Case{63, 77, 0}, Case{40, 200, 254},
                       Case{63, 255, 254}, Case{1, 128, 100}, Case{63, 60, 2}}) {
    Composer composer;
    EXPECT_EQ(composer.compose(c.fade, c.phase, c.spacing), expected_palette(c.fade, c.phase, c.spacing))
        << "fade " << int(c.fade) << " phase " << int(c.phase) << " spacing " << int(c.spacing);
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
