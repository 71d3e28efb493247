/*
 * Limits the window thread's sleep to the deadline took_frame derives from the last hand-over, or
 * lifts the limit once woken_for_frame_ is set.
 */
#include "frontends/window/present_pacing.h"

#include <chrono>

#include "frontends/window/sdl_window.h"
#include "platform/vga/vga_timing.h"

namespace unchained::frontends {

namespace {
constexpr auto kFramePeriod = std::chrono::duration_cast<PresentPacing::Clock::duration>(
    std::chrono::duration<double>(1.0 / platform::kFramesPerSecond));
constexpr auto kSlack = std::chrono::milliseconds(1);
}  // namespace

void PresentPacing::took_frame(Clock::time_point handed) {
  due_ = handed + kFramePeriod + kSlack;
  woken_for_frame_ = false;
}

bool PresentPacing::wait_for_event(SDL_Event& event) const {
  if (woken_for_frame_) {
    if (!SDL_WaitEvent(&event)) fail_with_sdl_error("cannot wait for events");
    return true;
  }
  // Rounded up so that 0.3 ms left waits 1 ms instead of polling repeatedly; a deadline already
  // past gives 0, an immediate check.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(due_ - Clock::now()).count();
  return SDL_WaitEventTimeout(&event, left > 0 ? static_cast<int>(left) : 0) != 0;
}

}  // namespace unchained::frontends
