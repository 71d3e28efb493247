#pragma once
// One step of the show per displayed frame: wait for the retrace, show what
// the previous call produced (its palette and its page), draw the next page,
// compose the next palette, and mark the time the frame's work took.

#include "control/show_state.h"
#include "platform/platform.h"
#include "show/show_steps.h"

namespace unchained {

class FrameSequencer {
 public:
  static constexpr std::uint16_t kPageBytes = 16000;

  FrameSequencer(platform::Platform& pc, ShowState& state, ShowSteps& steps)
      : pc_(pc), state_(state), steps_(steps) {}

  void draw_frame();
  void flip_pages();
  void mark_frame_time();

 private:
  platform::Platform& pc_;
  ShowState& state_;
  ShowSteps& steps_;
};

}  // namespace unchained
