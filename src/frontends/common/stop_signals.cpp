#include "frontends/common/stop_signals.h"

#include <signal.h>

#include <array>
#include <atomic>
#include <cstddef>

namespace unchained::frontends {

namespace {

constexpr std::array<int, 3> kStopSignals = {SIGINT, SIGTERM, SIGHUP};

// What the handler needs: a handler can reach no object, so this one
// record is static, shared by the StopSignals there are (the first puts the
// handlers in, the last takes them out), and touched by the handler with
// async-signal-safe calls only. `received` is read on other threads than
// the one the handler runs on: a lock-free atomic, safe in a handler.
struct StopRecord {
  std::atomic<int> received{0};
  int owners = 0;
  std::array<struct sigaction, kStopSignals.size()> previous{};
  std::array<bool, kStopSignals.size()> replaced{};
};
static_assert(std::atomic<int>::is_always_lock_free);
constinit StopRecord stop_record;

void on_stop_signal(int signal) {
  int none = 0;
  if (stop_record.received.compare_exchange_strong(none, signal)) return;
  // Asked again while stopping: the signal's own way, now. It is blocked in
  // here, so it ends the process as the handler returns.
  struct sigaction by_default {};
  by_default.sa_handler = SIG_DFL;
  sigemptyset(&by_default.sa_mask);
  ::sigaction(signal, &by_default, nullptr);
  ::raise(signal);
}

}  // namespace

StopSignals::StopSignals() {
  StopRecord& r = stop_record;
  if (r.owners++ > 0) return;
  r.received = 0;
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
    struct sigaction previous {};
    r.replaced[i] = false;
    if (::sigaction(kStopSignals[i], nullptr, &previous) != 0) continue;
    if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN) continue;
    struct sigaction ours {};
    ours.sa_handler = on_stop_signal;
    sigemptyset(&ours.sa_mask);
    ours.sa_flags = SA_RESTART;
    r.previous[i] = previous;
    r.replaced[i] = ::sigaction(kStopSignals[i], &ours, nullptr) == 0;
  }
}

StopSignals::~StopSignals() {
  StopRecord& r = stop_record;
  if (--r.owners > 0) return;
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
    if (r.replaced[i]) ::sigaction(kStopSignals[i], &r.previous[i], nullptr);
    r.replaced[i] = false;
  }
}

int StopSignals::received() const { return stop_record.received; }

}  // namespace unchained::frontends
