#pragma once
// The next frame's palette: the source palette faded by subtraction, with
// five light bars added over the backdrop gradient and clamped to the fade.

#include "content/intro_content.h"
#include "shared/backdrop_gradient.h"
#include "shared/show_state.h"

namespace unchained {

class PaletteComposer {
 public:
  static constexpr unsigned kBars = 5;
  static constexpr unsigned kBarBytes = 33;  // 11 entries of R, G, B
  static constexpr unsigned kGradientByte = 3 * backdrop::kFirstEntry;

  PaletteComposer(ShowState& state, const IntroContent& content) : state_(state), content_(content) {}

  void compose_palette();

 private:
  ShowState& state_;
  const IntroContent& content_;
};

}  // namespace unchained
