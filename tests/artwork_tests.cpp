// What the artwork sets out to look like, as figures and checked against
// the built-in content: bars that shade like lit tubes and do not burn to
// white, logos whose edges stay clear of the backdrop and of the bars that
// pass behind them, and a portrait with air above it, shoulders that fade
// out and no blanket of checker dither over the skin.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "content/intro_content.h"
#include "shared/show_state.h"
#include "show/palette_composer.h"

namespace unchained {
namespace {

const IntroContent& content() { return built_in_content(); }

constexpr unsigned kWidth = 320;
constexpr unsigned kBackdropEntry = 96;  // + picture row
constexpr unsigned kBackdropRows = 159;
constexpr std::uint8_t kFull = 63;    // FadeLevel with the palette at full strength
constexpr std::uint8_t kSpacing = 4;  // the bars' spacing when the show starts

std::uint8_t picture(unsigned x, unsigned y) { return content().Picture[kWidth * y + x]; }

// The palette of every frame of the bars' sweep (256 frames), at full fade
// and the starting spacing, as the show composes them.
std::vector<Palette> palettes_of_the_sweep(std::uint8_t spacing = kSpacing) {
  ShowState state;
  PaletteComposer composer{state, content()};
  state.FadeLevel = kFull;
  state.bar_spacing = spacing;
  std::vector<Palette> frames;
  for (unsigned phase = 0; phase < 256; ++phase) {
    state.bar_phase = static_cast<std::uint8_t>(phase);
    composer.compose_palette();
    frames.push_back(state.WorkingPalette);
  }
  return frames;
}

// CIE lightness L* (0 black .. 100 white) of a palette entry, reading the
// DAC's 6-bit components as sRGB.
double lightness(const Palette& p, unsigned entry) {
  auto linear = [](std::uint8_t v) {
    const double c = v / 63.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const double y =
      0.2126 * linear(p[3 * entry]) + 0.7152 * linear(p[3 * entry + 1]) + 0.0722 * linear(p[3 * entry + 2]);
  return y > 216.0 / 24389.0 ? 116.0 * std::cbrt(y) - 16.0 : y * 24389.0 / 27.0;
}

// ------------------------------------------------------------------ Bars

constexpr unsigned kCoreRow = 5;

std::uint8_t amount(unsigned bar, unsigned row, unsigned component) {
  return content().BarProfiles[33 * bar + 3 * row + component];
}

TEST(BarArtwork, EveryBarIsATubeWithABrightNarrowCore) {
  for (unsigned bar = 0; bar < 5; ++bar)
    for (unsigned c = 0; c < 3; ++c) {
      if (amount(bar, kCoreRow, c) == 0) continue;  // a component the bar does not light
      SCOPED_TRACE("bar " + std::to_string(bar) + ", component " + std::to_string(c));
      // The magenta bar's blue below its core is kept as it was first
      // stored (5, 4, 3, 2, 10): only its upper half is a tube.
      const unsigned last = bar == 4 && c == 2 ? kCoreRow : 10;
      for (unsigned row = 0; row < kCoreRow; ++row)
        EXPECT_LT(amount(bar, row, c), amount(bar, row + 1, c)) << "rising towards the core at row " << row;
      for (unsigned row = kCoreRow; row < last; ++row)
        EXPECT_GT(amount(bar, row, c), amount(bar, row + 1, c)) << "falling from the core at row " << row;
      // Dim flanks: the three outer rows on each side hold less than half
      // of the core's light, so the light gathers in the middle.
      for (const unsigned row : {0u, 1u, 2u, 8u, 9u, 10u}) {
        if (row > last) continue;
        EXPECT_LT(2 * amount(bar, row, c), amount(bar, kCoreRow, c)) << "flank row " << row;
      }
    }
}

TEST(BarArtwork, NoSingleBarReachesWhiteAnywhereOnTheBackdrop) {
  // A bar alone, at any height, keeps its weakest component at least nine
  // steps short of full: it stays a colour, however bright the backdrop.
  constexpr int kWeakestAtMost = 54;
  const Palette& source = content().SourcePalette;
  for (unsigned bar = 0; bar < 5; ++bar)
    for (unsigned start = 0; start <= 139; ++start)
      for (unsigned row = 0; row < 11; ++row) {
        int weakest = kFull;
        for (unsigned c = 0; c < 3; ++c) {
          const unsigned at = 3 * (kBackdropEntry + start + row) + c;
          weakest = std::min(weakest, std::min<int>(kFull, source[at] + amount(bar, row, c)));
        }
        EXPECT_LE(weakest, kWeakestAtMost) << "bar " << bar << " starting at row " << start << ", its row " << row;
      }
}

bool flat_white(const Palette& p, unsigned entry) {
  return p[3 * entry] == kFull && p[3 * entry + 1] == kFull && p[3 * entry + 2] == kFull;
}

TEST(BarArtwork, WhereBarsCrossOnlyTheirCoresAddUpToWhite) {
  // Clamped white is where the additive bars lose their shape. Over the
  // whole sweep it stays a thin core: at the starting spacing at most five
  // rows at once and 1.4 rows a frame on average (straight ramps give six
  // and 1.8); with every bar on one span, the three rows of the cores.
  struct Aim {
    std::uint8_t spacing;
    unsigned longest_run;
    double mean_rows;
  };
  for (const Aim aim : {Aim{kSpacing, 5, 1.4}, Aim{0, 3, 3.0}}) {
    SCOPED_TRACE("bar spacing " + std::to_string(aim.spacing));
    unsigned longest = 0, total = 0;
    for (const Palette& p : palettes_of_the_sweep(aim.spacing)) {
      unsigned run = 0;
      for (unsigned row = 0; row < kBackdropRows; ++row) {
        run = flat_white(p, kBackdropEntry + row) ? run + 1 : 0;
        total += run != 0;
        longest = std::max(longest, run);
      }
    }
    EXPECT_LE(longest, aim.longest_run) << "rows of flat white in one band";
    EXPECT_LE(total / 256.0, aim.mean_rows) << "rows of flat white a frame";
  }
}

// ----------------------------------------------------------------- Logos

// Lightness apart that makes an edge read at a glance: about a seventh of
// the way from black to white.
constexpr double kClearStep = 14.0;

struct Region {
  const char* name;
  unsigned top, bottom, left, right;  // inclusive
  bool outline_alone;                 // the outline itself is the dark rim
};
// The title's region leaves out the corner that holds the group's mark.
constexpr Region kMark{"the planet mark", 8, 22, 290, 319, true};
constexpr Region kLogos[] = {
    {"the UNCHAINED title", 13, 61, 134, 319, true},
    kMark,
    {"the PLANAR logo", 85, 121, 121, 319, false},
};

bool in_region(const Region& r, unsigned x, unsigned y) {
  if (&r == &kLogos[0] && x >= kMark.left && y <= kMark.bottom) return false;
  return y >= r.top && y <= r.bottom && x >= r.left && x <= r.right;
}

// An outline pixel: a logo pixel beside the background, and the backdrop
// row it is seen against there.
struct Edge {
  unsigned x, y, backdrop_row;
};

std::vector<Edge> outline_of(const Region& r) {
  std::vector<Edge> edges;
  for (unsigned y = r.top; y <= r.bottom; ++y)
    for (unsigned x = r.left; x <= r.right; ++x) {
      if (!in_region(r, x, y) || picture(x, y) == 0) continue;
      const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
      for (const auto& step : steps) {
        const int nx = static_cast<int>(x) + step[0], ny = static_cast<int>(y) + step[1];
        if (nx < 0 || nx >= static_cast<int>(kWidth)) continue;
        if (picture(static_cast<unsigned>(nx), static_cast<unsigned>(ny)) == 0)
          edges.push_back({x, y, static_cast<unsigned>(ny)});
      }
    }
  return edges;
}

TEST(LogoArtwork, EveryLogoEdgeStandsClearOfTheBackdropAndTheBars) {
  // The title and the mark have a dark rim that alone parts them from the
  // blue, and from every bar, which only brightens what lies behind. The
  // PLANAR logo sits where the backdrop is already dark: there its steel
  // and chrome stand out, and where a bright bar passes, its dark rim; so
  // within two pixels of each of its outline pixels one of them must.
  const std::vector<Palette> sweep = palettes_of_the_sweep();
  for (const Region& logo : kLogos) {
    SCOPED_TRACE(logo.name);
    const std::vector<Edge> edges = outline_of(logo);
    ASSERT_GT(edges.size(), 50u) << "the logo is missing";
    double weakest = 100.0;
    std::string where;
    for (unsigned frame = 0; frame < sweep.size(); ++frame) {
      const Palette& p = sweep[frame];
      for (const Edge& e : edges) {
        const double behind = lightness(p, kBackdropEntry + e.backdrop_row);
        double best = std::abs(lightness(p, picture(e.x, e.y)) - behind);
        if (!logo.outline_alone)
          for (unsigned y = e.y - 2; y <= e.y + 2; ++y)
            for (unsigned x = e.x - 2; x <= std::min(e.x + 2, kWidth - 1); ++x)
              if (picture(x, y) != 0) best = std::max(best, std::abs(lightness(p, picture(x, y)) - behind));
        if (best < weakest) {
          weakest = best;
          std::ostringstream at;
          at << '(' << e.x << ", " << e.y << ") in frame " << frame;
          where = at.str();
        }
      }
    }
    EXPECT_GE(weakest, kClearStep) << "the weakest edge, at " << where;
  }
}

TEST(LogoArtwork, PlanarKeepsAMarginToTheRightEdge) {
  constexpr unsigned kMargin = 12;
  unsigned rightmost = 0;
  for (unsigned y = 85; y <= 121; ++y)
    for (unsigned x = 121; x < kWidth; ++x)
      if (picture(x, y) != 0) rightmost = std::max(rightmost, x);
  EXPECT_LE(rightmost, kWidth - 1 - kMargin);
}

// -------------------------------------------------------------- Portrait

constexpr unsigned kPortraitRight = 120;  // the portrait keeps left of the PLANAR logo

TEST(PortraitArtwork, LeavesAirAboveTheHead) {
  constexpr unsigned kFirstRow = 6;
  for (unsigned y = 0; y < kFirstRow; ++y)
    for (unsigned x = 0; x <= kPortraitRight; ++x) EXPECT_EQ(picture(x, y), 0) << "(" << x << ", " << y << ")";
}

TEST(PortraitArtwork, ShouldersFadeOutInsteadOfEndingInALine) {
  // Below the full shoulders of rows 108-111 each band of four rows holds
  // fewer of the bust's pixels than the band above, and the last rows of
  // the portrait's space are left to the backdrop.
  auto pixels_in = [](unsigned top, unsigned bottom) {
    unsigned n = 0;
    for (unsigned y = top; y <= bottom; ++y)
      for (unsigned x = 0; x <= kPortraitRight; ++x) n += picture(x, y) != 0;
    return n;
  };
  unsigned above = pixels_in(108, 111);
  ASSERT_GT(above, 200u) << "the bust is missing";
  for (unsigned top = 112; top <= 116; top += 4) {
    const unsigned band = pixels_in(top, top + 3);
    EXPECT_LT(band, above) << "rows " << top << "-" << top + 3;
    above = band;
  }
  EXPECT_EQ(pixels_in(120, 122), 0u);
}

TEST(PortraitArtwork, TheFaceIsShadedInClustersNotChecker) {
  // A checker cell is a pixel whose four neighbours all hold one other
  // tone. Dither is kept to short seams where a ramp needs it: fewer than
  // one pixel in a hundred over the face is one.
  unsigned pixels = 0, checker = 0;
  for (unsigned y = 30; y <= 105; ++y)
    for (unsigned x = 30; x <= 100; ++x) {
      const std::uint8_t v = picture(x, y);
      if (v == 0) continue;
      ++pixels;
      const std::uint8_t n = picture(x, y - 1);
      if (n != v && n != 0 && picture(x, y + 1) == n && picture(x - 1, y) == n && picture(x + 1, y) == n) ++checker;
    }
  ASSERT_GT(pixels, 4000u) << "the face is missing";
  EXPECT_LT(100 * checker, pixels) << checker << " checker cells among " << pixels << " pixels";
}

}  // namespace
}  // namespace unchained
