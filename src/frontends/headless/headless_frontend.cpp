/*
 * Presents a frame without showing it: with the realtime option it first sleeps until the frame's
 * virtual time is due, otherwise it goes straight on.
 */
#include "frontends/headless/headless_frontend.h"

namespace unchained::frontends {

HeadlessFrontEnd::HeadlessFrontEnd(const RunOptions& options) : FrontEnd(options) {
  if (options.realtime) pacer_.emplace();
}

void HeadlessFrontEnd::present(const platform::DisplayFrame& frame, platform::KeyboardLine&) {
  if (pacer_) pacer_->wait_until(frame.time());
  handed_over(frame.number());
}

}  // namespace unchained::frontends
