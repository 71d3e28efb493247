#pragma once
// --timing-log: the wall-clock moments at which display frames were handed
// over by the PC's thread and, in the window, presented, for measuring the
// pacing (bench/pacing.sh). Lines "handed,FRAME,NANOSECONDS" and
// "presented,FRAME,NANOSECONDS" go into the file as the run goes (a few
// kilobytes at a time, from the PC's thread), under its temporary name;
// finish() puts it in place (see output_file.h).

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "frontends/common/output_file.h"

namespace unchained::frontends {

class TimingLog {
 public:
  using Clock = std::chrono::steady_clock;

  // Makes the file's temporary; throws OutputFailed.
  explicit TimingLog(const std::string& path) : file_(path) {}

  // On the PC's thread; writes out what has gathered now and then.
  void handed(std::uint64_t frame);
  // On the window's thread.
  void presented(std::uint64_t frame);

  // Why the file could not be written, once a write has failed.
  const std::optional<std::string>& failure() const { return failure_; }
  // After the run, both threads done: the rest written, the file put in
  // place; throws OutputFailed.
  void finish();

 private:
  void add(const char* kind, std::uint64_t frame);
  void write_out();
  std::int64_t since_start() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - origin_).count();
  }

  OutputFile file_;
  Clock::time_point origin_ = Clock::now();
  std::mutex mutex_;  // over pending_, which both threads add to
  std::string pending_;
  std::string writing_;  // the PC's thread's, out of the lock
  std::optional<std::string> failure_;
};

}  // namespace unchained::frontends
