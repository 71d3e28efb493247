#pragma once
// What passes between the thread that runs the PC and the thread that
// shows the window: the newest display frame one way (a mailbox, not a
// queue: a presenter that falls behind shows the newest frame and drops
// the rest, and never slows the PC), key bytes the other way (a queue:
// none may be lost). The reader knows when the next frame is due from
// when this one was handed over, and sleeps until then; only when a frame
// is late does it ask to be woken, as waking it costs a trip through the
// display server.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/vga/display_frame.h"

namespace unchained::frontends {

class FrameMailbox {
 public:
  using Clock = std::chrono::steady_clock;

  // Replaces whatever frame is waiting with `image`, handed over at
  // `handed`; `image` gets the box's old storage in exchange, so frames
  // change hands without a copy. True if the reader has asked to be woken
  // for this frame.
  bool put(platform::RgbImage& image, std::uint64_t number, Clock::time_point handed) {
    const std::lock_guard lock(mutex_);
    std::swap(image, waiting_);
    number_ = number;
    handed_ = handed;
    full_ = true;
    const bool wake = wake_wanted_;
    wake_wanted_ = false;
    return wake;
  }

  // Takes the waiting frame into `out`, if there is one; `out`'s old storage
  // goes back into the box for the next frame. If there is none and the
  // reader will `wait_for_it`, the next put says to wake it.
  bool take(platform::RgbImage& out, std::uint64_t& number, Clock::time_point& handed, bool wait_for_it) {
    const std::lock_guard lock(mutex_);
    if (!full_) {
      wake_wanted_ = wake_wanted_ || wait_for_it;
      return false;
    }
    std::swap(out, waiting_);
    number = number_;
    handed = handed_;
    full_ = false;
    wake_wanted_ = false;
    return true;
  }

 private:
  std::mutex mutex_;
  platform::RgbImage waiting_;
  std::uint64_t number_ = 0;
  Clock::time_point handed_{};
  bool full_ = false;
  bool wake_wanted_ = false;
};

class KeyQueue {
 public:
  void push(const std::vector<std::uint8_t>& bytes) {
    const std::lock_guard lock(mutex_);
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  }
  // Everything pushed so far, in order; `out` is replaced.
  void take_all(std::vector<std::uint8_t>& out) {
    out.clear();
    const std::lock_guard lock(mutex_);
    std::swap(out, bytes_);
  }

 private:
  std::mutex mutex_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace unchained::frontends
