#pragma once
// When the window thread looks for the next frame. It knows when the next
// one is due from when the last was handed over, a frame period on with a
// little slack for the machine thread's sleep to end, and waits for events
// until then. Only when a frame is late does it ask the machine to wake it
// with the next one, as a wake costs a trip through the display server.

#include <SDL2/SDL.h>

#include "frontends/common/frame_handover.h"

namespace unchained::frontends {

class PresentPacing {
 public:
  using Clock = FrameMailbox::Clock;

  // Whether the next frame should be there by now.
  bool overdue() const { return woken_for_frame_ || Clock::now() >= due_; }
  // A frame handed over at `handed` has been taken.
  void took_frame(Clock::time_point handed);
  // None was there when it was overdue: the machine wakes this thread with the next.
  void wait_to_be_woken() { woken_for_frame_ = true; }

  // Waits for an event, until the next frame is due or, when it is late,
  // for as long as it takes to be woken. False if none came in time.
  bool wait_for_event(SDL_Event& event) const;

 private:
  bool woken_for_frame_ = true;  // no frame is due by the clock: sleep until woken
  Clock::time_point due_{};
};

}  // namespace unchained::frontends
