#pragma once
// A picture of the machine at a display frame, shown and written in place
// of the display's own (--inspect): the inspector (frontends/inspector/)
// draws one, and the front-ends take it from FrontEnd without knowing
// what it shows.

#include "control/intro.h"
#include "platform/software_pc.h"
#include "platform/vga/display_frame.h"
#include "platform/vga/rgb_image.h"

namespace unchained::frontends {

class FramePicture {
 public:
  virtual ~FramePicture() = default;
  // The machine and the program the frames will come from, before the
  // first of them; both outlive every compose() until the next attach.
  virtual void attach(const platform::SoftwarePc& machine, const Intro& intro) = 0;
  // Called during the frame's hand-over, with the frame's own pixels.
  virtual void compose(const platform::DisplayFrame& frame, const platform::RgbImage& display,
                       platform::RgbImage& out) = 0;
};

}  // namespace unchained::frontends
