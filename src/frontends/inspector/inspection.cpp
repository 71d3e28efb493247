/*
 * Takes a copy of the frame and machine at capture(), from which compose() can draw repeatedly as
 * the hovered entry or status changes.
 */
#include "frontends/inspector/inspection.h"

namespace unchained::frontends::inspector {

void Inspection::capture(const platform::DisplayFrame& frame, const platform::RgbImage& display,
                         const platform::SoftwarePc& machine, const Intro& intro) {
  const IntroView view = intro.view();
  capture_inspection(frame, display, platform::MachineView(machine), &view, capture_);
  captured_ = true;
}

void Inspection::compose(platform::RgbImage& out) {
  // Before the first capture there is nothing to show, and the caller gets an empty image.
  if (!captured_) {
    out = {};
    return;
  }
  compose_inspector(capture_, hovered_dac_, status_, out, memo_);
}

}  // namespace unchained::frontends::inspector
