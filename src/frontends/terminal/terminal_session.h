#pragma once
// The process's controlling terminal (/dev/tty), taken over for the show:
// raw input, the alternate screen, a hidden cursor, the keypad's
// application mode and the keyboard protocol that reports releases. It is
// given back exactly as it was (pictures taken away) on every way out: the normal end, Ctrl+C,
// SIGTERM, SIGHUP, a crash signal, exit(); a stop (Ctrl+Z) gives it back
// for the while and takes it again on continuing. Standard output and
// standard error stay the program's; where they are this same terminal,
// what is written to them waits until the terminal is given back, so it
// lands on the screen the user returns to rather than the one that goes.

#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace unchained::frontends {

// There is no controlling terminal to draw on, or it cannot be set up.
struct TerminalUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct TerminalSize {
  int columns = 0;
  int rows = 0;
  int cell_width = 0;  // in pixels, where the terminal says (0 where not)
  int cell_height = 0;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// Whether the process has a controlling terminal it may open.
bool terminal_at_hand();

class TerminalSession {
 public:
  TerminalSession();  // throws TerminalUnavailable
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  TerminalSize size() const;
  // Whether the terminal was resized since last asked.
  bool take_resized();
  // Whether the process was stopped and continued since last asked: the
  // screen was given back meanwhile, so what it shows is unknown.
  bool take_resumed();
  // Whether the terminal has hung up (a read found its end, or a write
  // failed): the run then ends, as for SIGHUP, even where that is ignored.
  bool lost() const { return lost_; }

  // Appends what the terminal has sent, without waiting.
  void read_input(std::string& out);
  // Writes as much of `bytes` as the terminal takes now, without waiting;
  // returns how much. Once the terminal is gone, everything "goes".
  std::size_t write_some(std::string_view bytes);
  // Waits until the terminal would take more output or `deadline` comes;
  // returns whether it would.
  bool wait_writable(std::chrono::steady_clock::time_point deadline);
  // Waits until the terminal has sent something or `deadline` comes.
  bool wait_readable(std::chrono::steady_clock::time_point deadline);

  // Pictures of the graphics protocol may be on the screen: giving the
  // terminal back takes them away.
  void shows_pictures();

  // The host's Ctrl+C, where the terminal sent it as a key: the same way
  // out as the signal the terminal would have raised.
  void interrupt();
  // The host's Ctrl+Z, likewise: a stop, the terminal given back meanwhile.
  void suspend();

 private:
  bool wait_for(short events, std::chrono::steady_clock::time_point deadline);

  int fd_ = -1;
  bool lost_ = false;
};

}  // namespace unchained::frontends
