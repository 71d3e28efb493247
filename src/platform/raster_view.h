#pragma once
// One frame's activity laid over the beam: a row for each of the frame's
// 449 scan lines, saying what the program did while the beam was on it
// (DAC writes, a write to the display start, a wait for the retrace or for
// the display). The rows are the beam's lines, 0 the picture's first: a
// frame's activity begins at the retrace of the frame before (line 412) and
// wraps round to end at its own.

#include <array>
#include <cstdint>

#include "platform/frame_activity.h"
#include "platform/vga/vga_timing.h"

namespace unchained::platform {

struct RasterLine {
  std::uint16_t dac_writes = 0;
  bool start_written = false;
  bool retrace_wait = false;
  bool display_wait = false;
};

struct RasterView {
  std::array<RasterLine, kLinesPerFrame> lines{};
};

constexpr unsigned scan_line_at(Tick t) { return static_cast<unsigned>((t % kTicksPerFrame) / kDotsPerLine); }

// `until`: the moment the view is taken, where waits still going on end.
RasterView raster_view(const FrameActivity& activity, Tick until);

}  // namespace unchained::platform
