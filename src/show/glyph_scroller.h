#pragma once
// The scroller: a message moves right to left through a 200x16 window, one
// pixel per frame, without shifting a pixel. Each glyph is copied once into
// the strip, which is read as 16 rows of 220 bytes from a base that moves
// one byte per frame; every frame the window shows the first 200 bytes of
// each of those rows.

#include "content/intro_content.h"
#include "platform/pc_operations.h"
#include "shared/planar_page.h"
#include "shared/show_state.h"

namespace unchained {

class GlyphScroller {
 public:
  static constexpr unsigned kBandRow = 220;  // bytes per strip row
  static constexpr unsigned kWindowWidth = 200;
  static constexpr unsigned kGlyphSize = 16;
  static constexpr std::uint16_t kWindowOffset = planar::kRowBytes * 132 + 15;  // row 132, byte column 15

  // Points scroll_text at the main text: the text a run starts with.
  GlyphScroller(platform::PcOperations& pc, ShowState& state, const IntroContent& content);

  void scroll_step();
  void render_next_glyph();
  void blit_strip_window();

  // The font cell that draws a text byte: the first cell naming it, else 0.
  unsigned glyph_cell(std::uint8_t character) const;

 private:
  platform::PcOperations& pc_;
  ShowState& state_;
  const IntroContent& content_;
};

}  // namespace unchained
