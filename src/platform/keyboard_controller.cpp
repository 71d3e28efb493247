/*
 * Paces queued key bytes into the single current byte that port 60h reads.
 */
#include "platform/keyboard_controller.h"

#include <algorithm>

namespace unchained::platform {

void KeyboardController::enqueue(std::uint8_t byte, Tick at) { queue_.push_back({byte, at}); }

Tick KeyboardController::next_byte_time() const {
  if (queue_.empty() || unread_) return kNever;
  Tick t = queue_.front().at;
  // A byte queued at 0 behind one that arrived at 0 and was read after 3 ms is due at 3 ms.
  if (any_current_) t = std::max({t, current_arrived_ + kByteInterval, current_read_at_});
  return t;
}

bool KeyboardController::advance(Tick now) {
  const Tick due = next_byte_time();
  if (due == kNever || due > now) return false;
  current_ = queue_.front().byte;
  queue_.pop_front();
  // Stamped with the due time, so a late call does not push back later bytes.
  current_arrived_ = due;
  unread_ = true;
  irq_taken_ = false;
  any_current_ = true;
  return true;
}

std::uint8_t KeyboardController::read_data(Tick now) {
  if (unread_) {
    // Only the first read sets the time; rereads delay nothing.
    unread_ = false;
    current_read_at_ = now;
  }
  return current_;
}

}  // namespace unchained::platform
