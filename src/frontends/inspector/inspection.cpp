#include "frontends/inspector/inspection.h"

#include "frontends/inspector/inspector_view.h"

namespace unchained::frontends::inspector {

void Inspection::attach(const platform::SoftwarePc& machine, const Intro& intro) {
  machine_ = &machine;
  intro_ = &intro;
}

void Inspection::compose(const platform::DisplayFrame& frame, const platform::RgbImage& display,
                         platform::RgbImage& out) {
  if (!machine_) {  // nothing attached: the display alone
    out = display;
    return;
  }
  const platform::MachineView machine(*machine_);
  const IntroView intro = intro_->view();
  compose_inspector({.frame = frame,
                     .display = display,
                     .machine = machine,
                     .intro = &intro,
                     .hovered_dac = hovered_dac_,
                     .status = status_},
                    out);
}

}  // namespace unchained::frontends::inspector
