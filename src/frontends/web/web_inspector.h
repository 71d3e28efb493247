#pragma once
// The inspector in the page: the panels its button shows, the window's own
// (frontends/inspector/), captured and composed at the frames the page
// draws and handed to the page as a picture of their own. The page asks
// for them, and names the pixel of that picture under the pointer, at any
// time; a run takes both at its next hand-over. Closed, it costs the run
// nothing: the machine is not watched, and nothing is captured.

#include <cstdint>
#include <vector>

#include "control/intro.h"
#include "frontends/inspector/inspection.h"
#include "platform/software_pc.h"
#include "platform/vga/display_frame.h"
#include "platform/vga/rgb_image.h"

namespace unchained::frontends {

class WebInspector {
 public:
  void set_open(bool open) { open_ = open; }
  // The point (x, y) of the panels' picture is under the pointer; outside
  // it, none. The DAC entry there, if any, is shown with its components.
  void point_at(int x, int y);

  // A run begins on `machine`: watched from the start if the panels are open.
  void run_started(platform::SoftwarePc& machine);
  // At frame `frame`'s hand-over, drawn or not: the machine watched while
  // the panels are open, from here on if they have just been opened.
  void follow(platform::SoftwarePc& machine, std::uint64_t frame);
  // The page draws frame `frame`, whose pixels are `display`: the panels'
  // picture of it goes to the page too, if they are open and the machine
  // was watched over the whole of the frame.
  void hand_over(const platform::DisplayFrame& frame, const platform::RgbImage& display,
                 const platform::SoftwarePc& machine, const Intro& intro);

 private:
  bool open_ = false;
  bool watched_ = false;            // the run's machine
  std::uint64_t watched_from_ = 0;  // the first frame whose whole activity is seen
  inspector::Inspection inspection_;
  platform::RgbImage picture_;
  std::vector<std::uint32_t> rgba_;
};

}  // namespace unchained::frontends
