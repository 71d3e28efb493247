#pragma once
// Paces virtual time to the wall clock: the host sleeps until the moment a
// virtual tick is due, so a busy poll in the program costs no host CPU.

#include <chrono>
#include <thread>

#include "platform/vga/vga_timing.h"

namespace unchained::frontends {

class WallClockPacer {
 public:
  using Clock = std::chrono::steady_clock;

  // The first tick waited for is due at once: time spent setting up before
  // the first frame does not have to be caught up.
  void wait_until(platform::Tick tick) {
    if (!anchored_) {
      origin_ = Clock::now() - since_zero(tick);
      anchored_ = true;
    }
    std::this_thread::sleep_until(origin_ + since_zero(tick));
  }
  // The next tick waited for is due at once again, as the first was: after
  // a pause, the time the run stood still is not caught up.
  void restart() { anchored_ = false; }

 private:
  static Clock::duration since_zero(platform::Tick tick) {
    const auto ns = static_cast<long long>(static_cast<long double>(tick) * 1e9L / platform::kDotClockHz);
    return std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(ns));
  }

  Clock::time_point origin_{};
  bool anchored_ = false;
};

}  // namespace unchained::frontends
