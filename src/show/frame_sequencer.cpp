#include "show/frame_sequencer.h"

namespace unchained {

void FrameSequencer::draw_frame() {
  pc_.wait_retrace_end();
  pc_.load_dac(state_.WorkingPalette);  // composed in the previous call
  flip_pages();
  scroller_.scroll_step();
  reflection_.draw_reflection();  // mirrors the window the scroller just drew
  composer_.compose_palette();    // loaded by the next call
  mark_frame_time();
}

void FrameSequencer::flip_pages() {
  state_.page_toggle ^= 1;
  state_.back_page_offset = static_cast<std::uint16_t>(planar::kPageBytes * state_.page_toggle);
  pc_.set_display_start(static_cast<std::uint16_t>(planar::kPageBytes * (state_.page_toggle ^ 1)));
}

void FrameSequencer::mark_frame_time() {
  pc_.disable_interrupts();
  pc_.set_dac_entry(0, 0, 0, 50);
  pc_.wait_display_active();
  pc_.set_dac_entry(0, 0, 0, 0);
  pc_.enable_interrupts();
}

}  // namespace unchained
