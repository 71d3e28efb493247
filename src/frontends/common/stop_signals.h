#pragma once
// SIGINT, SIGTERM and SIGHUP stop a run at its next display frame, as a
// stop from the front-end does, rather than ending the process where it
// is: the recording and the timing log are then finished, every file is
// whole, and the process exits 128 + the signal's number. A second of
// them ends the process at once, as the signal does by default, for a run
// that does not stop. A signal the process was told to ignore (nohup)
// stays ignored.
//
// A front-end that puts handlers of its own in front of these (the
// terminal's, which give the terminal back) passes the signal on to them.

#include <csignal>

namespace unchained::frontends {

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();  // the handlers found are put back
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The first of the signals received since, or 0.
  int received() const;
};

}  // namespace unchained::frontends
