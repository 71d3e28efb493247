#pragma once
// The per-frame drawing steps that the frame sequencer calls in order: the
// glyph scroller, the water reflection and the palette composer.

#include "control/show_state.h"
#include "platform/platform.h"

namespace unchained {

class ShowSteps {
 public:
  ShowSteps(platform::Platform& pc, ShowState& state) : pc_(pc), state_(state) {}

  void scroll_step();
  void draw_reflection();
  void compose_palette();

 private:
  [[maybe_unused]] platform::Platform& pc_;
  [[maybe_unused]] ShowState& state_;
};

}  // namespace unchained
