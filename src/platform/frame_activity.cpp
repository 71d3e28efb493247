/*
 * Turns the activity record over from one display frame to the next and unrolls the ring of
 * delivered key bytes.
 */
#include "platform/frame_activity.h"

#include "platform/vga/vga_adapter.h"

namespace unchained::platform {

void FrameActivity::begin_frame(const VgaAdapter& vga, Tick now) {
  // Read before waits_ is cleared, or a wait still open would be lost.
  const bool waiting = !waits_.empty() && waits_.back().end == kNever;
  const WaitKind kind = waiting ? waits_.back().kind : WaitKind::retrace;
  dac_touches_.clear();
  dac_written_.reset();
  start_writes_.clear();
  waits_.clear();
  if (waiting) waits_.push_back({now, kNever, kind});
  registers_before_ = RegisterFiles::of(vga);
  dac_before_ = vga.dac;
  began_ = now;
}

std::vector<TimedByte> FrameActivity::delivered() const {
  std::vector<TimedByte> bytes;
  const std::size_t kept = delivered_count_ < kDeliveredKept ? delivered_count_ : kDeliveredKept;
  // After 20 bytes, i runs from 4 to 19 and reads slots 4 to 15, then 0 to 3.
  for (std::size_t i = delivered_count_ - kept; i < delivered_count_; ++i)
    bytes.push_back(delivered_[i % kDeliveredKept]);
  return bytes;
}

}  // namespace unchained::platform
