#pragma once
// The inspector's picture of one display frame: the display at 4:3 with
// every panel round it, composed from the views the software PC and the
// intro export (platform/machine_view.h, control/intro_view.h). Composed
// during the frame's hand-over, when nothing in the machine moves; the
// window shows the picture, headless shots write it.

#include <optional>
#include <string_view>

#include "control/intro_view.h"
#include "platform/machine_view.h"
#include "platform/vga/display_frame.h"
#include "platform/vga/rgb_image.h"

namespace unchained::frontends::inspector {

struct InspectorScene {
  const platform::DisplayFrame& frame;
  const platform::RgbImage& display;  // the frame's pixels
  const platform::MachineView& machine;
  const IntroView* intro = nullptr;  // none before the program is loaded
  std::optional<unsigned> hovered_dac;
  std::string_view status;  // the window's time control, on the title line
};

// Replaces `out` with the picture (layout.h gives its size and places).
void compose_inspector(const InspectorScene& scene, platform::RgbImage& out);

}  // namespace unchained::frontends::inspector
