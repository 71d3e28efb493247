#pragma once
// One step of the show per displayed frame: wait for the retrace, show what
// the previous call produced (its palette and its page), draw the next page,
// compose the next palette, and mark the time the frame's work took.

#include "platform/pc_operations.h"
#include "shared/planar_page.h"
#include "shared/show_state.h"
#include "show/glyph_scroller.h"
#include "show/palette_composer.h"
#include "show/water_reflection.h"

namespace unchained {

class FrameSequencer {
 public:
  FrameSequencer(platform::PcOperations& pc, ShowState& state, GlyphScroller& scroller, WaterReflection& reflection,
                 PaletteComposer& composer)
      : pc_(pc), state_(state), scroller_(scroller), reflection_(reflection), composer_(composer) {}

  void draw_frame();
  void flip_pages();
  void mark_frame_time();

 private:
  platform::PcOperations& pc_;
  ShowState& state_;
  GlyphScroller& scroller_;
  WaterReflection& reflection_;
  PaletteComposer& composer_;
};

}  // namespace unchained
