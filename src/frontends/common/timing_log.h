#pragma once
// --timing-log: the wall-clock moments at which display frames were handed
// over by the PC's thread and, in the window, presented, for measuring the
// pacing (bench/pacing.sh). Each thread writes only its own list; the file
// is written once both have finished.

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace unchained::frontends {

class TimingLog {
 public:
  using Clock = std::chrono::steady_clock;

  explicit TimingLog(std::string path) : path_(std::move(path)) {}

  void handed(std::uint64_t frame) { handed_.push_back({frame, since_start()}); }
  void presented(std::uint64_t frame) { presented_.push_back({frame, since_start()}); }

  // Lines "handed,FRAME,NANOSECONDS" and "presented,FRAME,NANOSECONDS";
  // false if the file cannot be written.
  bool write() const;

 private:
  struct Moment {
    std::uint64_t frame;
    std::int64_t ns;
  };
  std::int64_t since_start() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - origin_).count();
  }

  std::string path_;
  Clock::time_point origin_ = Clock::now();
  std::vector<Moment> handed_;
  std::vector<Moment> presented_;
};

}  // namespace unchained::frontends
