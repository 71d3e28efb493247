/*
 * Draws the beam strip, one pixel row for each line of the raster view. Each row is first filled
 * across its full width by where the beam is, which also wipes the frame before, and the marks for
 * what happened on that line go over it. The ticks and the legend come last, and the legend's
 * background is not cleared here.
 */
#include <algorithm>

#include "frontends/inspector/panels.h"
#include "platform/vga/vga_timing.h"

namespace unchained::frontends::inspector {

namespace {
// The strip's columns: DAC writes as a bar as long as their count, the
// display start written, a wait on input status 1.
constexpr int kDacBar = 40;
// Measured from the strip's left edge: of its 72 pixels the bar has 0-39, the flip 42-51 and the
// wait 54-71.
constexpr Rect kFlipColumn{kDacBar + 2, 0, 10, 1};
constexpr Rect kWaitColumn{kDacBar + 14, 0, kRaster.width - kDacBar - 14, 1};

// The retrace range takes in its start line but not its end line.
std::uint32_t line_colour(unsigned line) {
  if (line >= platform::kRetraceStartLine && line < platform::kRetraceEndLine) return colour::kRetraceLine;
  return line < platform::kVisibleLines ? colour::kVisibleLine : colour::kBlankLine;
}
}  // namespace

void draw_raster(Canvas& canvas, const platform::RasterView& raster) {
  draw_title(canvas, kRaster, "beam");
  for (unsigned line = 0; line < raster.lines.size(); ++line) {
    const platform::RasterLine& l = raster.lines[line];
    const int y = kRaster.y + static_cast<int>(line);
    canvas.fill({kRaster.x, y, kRaster.width, 1}, line_colour(line));
    // One pixel a write, up to 40; a line with more shows the same full bar.
    if (l.dac_writes) canvas.fill({kRaster.x, y, std::min<int>(kDacBar, l.dac_writes), 1}, colour::kDacWrites);
    if (l.start_written) canvas.fill({kRaster.x + kFlipColumn.x, y, kFlipColumn.width, 1}, colour::kFlip);
    // Both waits share one column, so a line that has both shows the retrace colour.
    if (l.retrace_wait || l.display_wait) {
      canvas.fill({kRaster.x + kWaitColumn.x, y, kWaitColumn.width, 1},
                  l.retrace_wait ? colour::kRetraceWait : colour::kDisplayWait);
    }
  }
  // Every hundredth line ticked on the strip's edge.
  for (int line = 0; line < static_cast<int>(raster.lines.size()); line += 100)
    canvas.fill({kRaster.x + kRaster.width - 3, kRaster.y + line, 3, 1}, colour::kText);
  int y = kRaster.y + kRaster.height + 3;
  canvas.text(kRaster.x, y, "DAC", colour::kDacWrites);
  canvas.text(kRaster.x, y += kLine, "flip", colour::kFlip);
  canvas.text(kRaster.x, y += kLine, "retrace", colour::kRetraceWait);
  canvas.text(kRaster.x, y += kLine, "display", colour::kDisplayWait);
}

}  // namespace unchained::frontends::inspector
