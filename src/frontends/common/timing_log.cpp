/*
 * Two threads append lines to one buffer under a mutex; the thread calling handed() swaps a full
 * buffer out and writes it with the lock released, so presented() does not wait for the disk.
 */
#include "frontends/common/timing_log.h"

#include <cstdio>
#include <utility>

namespace unchained::frontends {

namespace {
constexpr std::size_t kWriteAt = 16 * 1024;
}

void TimingLog::add(const char* kind, std::uint64_t frame) {
  // The longest line fits: "presented," is 10 characters, each number at most 20, and with a
  // comma, newline and terminator that is 53.
  char line[64];
  const int length = std::snprintf(line, sizeof line, "%s,%llu,%lld\n", kind, static_cast<unsigned long long>(frame),
                                   static_cast<long long>(since_start()));
  const std::lock_guard lock(mutex_);
  pending_.append(line, static_cast<std::size_t>(length));
}

void TimingLog::handed(std::uint64_t frame) {
  add("handed", frame);
  if (failure_) return;
  {
    const std::lock_guard lock(mutex_);
    if (pending_.size() < kWriteAt) return;
    writing_ = std::exchange(pending_, {});
  }
  write_out();
}

void TimingLog::presented(std::uint64_t frame) { add("presented", frame); }

void TimingLog::write_out() {
  try {
    file_.write(writing_);
  } catch (const OutputFailed& failed) {
    failure_ = failed.what();
  }
  writing_.clear();
}

void TimingLog::finish() {
  if (failure_) throw OutputFailed(*failure_);
  {
    const std::lock_guard lock(mutex_);
    writing_ = std::exchange(pending_, {});
  }
  file_.write(writing_);
  file_.commit();
}

}  // namespace unchained::frontends
