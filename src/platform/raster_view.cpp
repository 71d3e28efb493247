#include "platform/raster_view.h"

#include <algorithm>

namespace unchained::platform {

RasterView raster_view(const FrameActivity& activity, Tick until) {
  RasterView view;
  for (const DacTouch& touch : activity.dac_touches()) {
    RasterLine& line = view.lines[scan_line_at(touch.time)];
    if (line.dac_writes < 0xFFFF) ++line.dac_writes;
  }
  for (const StartWrite& write : activity.start_writes()) view.lines[scan_line_at(write.time)].start_written = true;
  for (const WaitSpan& wait : activity.waits()) {
    // A line at a time from the wait's first line to its last, at most a
    // whole frame's worth.
    const Tick end = std::min(wait.end == kNever ? until : wait.end, wait.begin + kTicksPerFrame - 1);
    for (Tick t = wait.begin - wait.begin % kDotsPerLine; t <= end; t += kDotsPerLine) {
      RasterLine& line = view.lines[scan_line_at(t)];
      (wait.kind == WaitKind::retrace ? line.retrace_wait : line.display_wait) = true;
    }
  }
  return view;
}

}  // namespace unchained::platform
