/*
 * Feeds a text through the strip and onto the back page, one step per frame. A step draws a new
 * glyph just right of the window when the last one is used up, copies the window to the page, then
 * advances ScrollPosition. Glyph and window are both placed from that position, so it moves only
 * after both are done.
 */
#include "show/glyph_scroller.h"

#include <array>

namespace unchained {

GlyphScroller::GlyphScroller(platform::PcOperations& pc, ShowState& state, const IntroContent& content)
    : pc_(pc), state_(state), content_(content) {
  state_.scroll_text = content_.MainScrollText;
}

void GlyphScroller::scroll_step() {
  // The countdown starts at 1, so the first call draws a glyph at once; later ones follow every 16
  // calls.
  if (--state_.glyph_countdown == 0) render_next_glyph();
  blit_strip_window();
  ++state_.ScrollPosition;
}

unsigned GlyphScroller::glyph_cell(std::uint8_t character) const {
  for (unsigned cell = 0; cell < content_.GlyphOrder.size(); ++cell)
    if (content_.GlyphOrder[cell] == character) return cell;
  return 0;
}

void GlyphScroller::render_next_glyph() {
  std::uint8_t c = state_.scroll_text[state_.text_pointer++];
  if (c == 0) {
    // The end of the text takes one blank cell; the text then starts over.
    state_.text_pointer = state_.text_restart;
    c = ' ';
  }
  const unsigned cell = glyph_cell(c);
  state_.glyph_countdown = kGlyphSize;
  // Cells lie 20 to a sheet row: cell 23 starts at x = 48, y = 16.
  const unsigned sheet_x = 16 * (cell % 20);
  const unsigned sheet_y = 16 * (cell / 20);
  for (unsigned r = 0; r < kGlyphSize; ++r) {
    for (unsigned j = 0; j < kGlyphSize; ++j) {
      // Columns 200 to 215 lie outside the window, so the glyph comes into view one column per
      // frame.
      const auto at = static_cast<std::uint16_t>(state_.ScrollPosition + kWindowWidth + kBandRow * r + j);
      state_.ScrollStrip[at] = content_.FontSheet[320 * (sheet_y + r) + sheet_x + j];
    }
  }
}

void GlyphScroller::blit_strip_window() {
  const auto& strip = state_.ScrollStrip;
  const std::uint16_t base = state_.ScrollPosition;
  const std::uint16_t page = state_.back_page_offset;
  std::array<std::uint8_t, kWindowWidth / 4> row{};  // every fourth strip byte: one plane's row
  for (unsigned plane = 0; plane < 4; ++plane) {
    pc_.set_map_mask(static_cast<std::uint8_t>(1u << plane));
    for (unsigned r = 0; r < kGlyphSize; ++r) {
      const auto first = static_cast<std::uint16_t>(base + plane + kBandRow * r);
      // The last byte read is 196 past the first: from 65339 that is 65535, from 65340 it wraps to
      // 0.
      if (first + 4 * (row.size() - 1) < strip.size()) {
        for (unsigned c = 0; c < row.size(); ++c) row[c] = strip[first + 4 * c];
      } else {  // the band row runs over the end of the strip
        for (unsigned c = 0; c < row.size(); ++c) row[c] = strip[static_cast<std::uint16_t>(first + 4 * c)];
      }
      pc_.planar_write_run(static_cast<std::uint16_t>(page + kWindowOffset + planar::kRowBytes * r), row);
    }
  }
}

}  // namespace unchained
