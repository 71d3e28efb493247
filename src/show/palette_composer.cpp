/*
 * Rebuilds the working palette from the source on every call, so no fade or bar light carries
 * over; only bar_phase persists, advancing one table entry per call and wrapping after 255.
 */
#include "show/palette_composer.h"

namespace unchained {

void PaletteComposer::compose_palette() {
  const std::uint8_t fade = state_.FadeLevel;
  // At fade 40 sub is 23: a source value of 50 becomes 27, and 20 becomes 0.
  const auto sub = static_cast<std::uint8_t>(63 - fade);
  for (unsigned i = 0; i < state_.WorkingPalette.size(); ++i) {
    const std::uint8_t v = content_.SourcePalette[i];
    state_.WorkingPalette[i] = v >= sub ? static_cast<std::uint8_t>(v - sub) : 0;
  }
  // A bar's light rises to the fade level at most, not faded by subtraction.
  unsigned e = state_.bar_phase;
  for (unsigned bar = 0; bar < kBars; ++bar) {
    const unsigned base = kGradientByte + 3u * content_.BarPositionTable[e];
    for (unsigned j = 0; j < kBarBytes; ++j) {
      std::uint8_t& b = state_.WorkingPalette[base + j];
      b = static_cast<std::uint8_t>(b + content_.BarProfiles[bar * kBarBytes + j]);
      if (b > fade) b = fade;
    }
    e = (e + state_.bar_spacing / 2u) % 256;
  }
  state_.bar_phase = static_cast<std::uint8_t>(state_.bar_phase + 1);
}

}  // namespace unchained
