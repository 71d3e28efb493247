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
  // Takes what the picture shows of the frame, during its hand-over, from
  // the frame's own pixels, the machine and the program.
  virtual void capture(const platform::DisplayFrame& frame, const platform::RgbImage& display,
                       const platform::SoftwarePc& machine, const Intro& intro) = 0;
  // The picture of the frame captured last; again as often as asked, the
  // machine it came from gone or not.
  virtual void compose(platform::RgbImage& out) = 0;
};

}  // namespace unchained::frontends
