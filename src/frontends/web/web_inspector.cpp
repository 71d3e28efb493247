/*
 * Keeps the machine watched while the panels are open and sends the page a picture of those frames
 * that were watched from start to end. A change of open_ has no effect until run_started or follow
 * copies it into watched_, which hand_over then tests.
 */
#include "frontends/web/web_inspector.h"

#include "frontends/inspector/layout.h"
#include "frontends/web/canvas_pixels.h"
#include "frontends/web/page_link.h"

namespace unchained::frontends {

void WebInspector::point_at(int x, int y) { inspection_.set_hovered_dac(inspector::dac_entry_at(x, y)); }

void WebInspector::run_started(platform::SoftwarePc& machine) {
  watched_ = open_;
  watched_from_ = 0;
  if (watched_) machine.set_watched(true);
}

void WebInspector::follow(platform::SoftwarePc& machine, std::uint64_t frame) {
  if (open_ == watched_) return;
  // Opened at frame 41's hand-over, watched_from_ becomes 42, so hand_over skips 41.
  watched_ = open_;
  // What the program does from here on belongs to the next frame.
  watched_from_ = frame + 1;
  machine.set_watched(watched_);
}

void WebInspector::hand_over(const platform::DisplayFrame& frame, const platform::RgbImage& display,
                             const platform::SoftwarePc& machine, const Intro& intro) {
  if (!watched_ || frame.number() < watched_from_) return;
  inspection_.capture(frame, display, machine, intro);
  inspection_.compose(picture_);
  to_canvas_pixels(picture_, rgba_);
  page::show_inspector(rgba_.data(), picture_.width, picture_.height, frame.number());
}

}  // namespace unchained::frontends
