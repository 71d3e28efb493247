#include "frontends/terminal/terminal_session.h"

#include "frontends/terminal/terminal_kitty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace unchained::frontends {

namespace {

// Taking the terminal: the alternate screen, colours reset, the cursor
// hidden, the keypad's application mode (so its plus and minus are told
// apart where nothing better is spoken), and a push of the keyboard
// protocol's flags 1|2|4|8: disambiguated keys, event types, base layout
// keys, every key as an event. Then the query whose answer says whether
// releases will be reported.
constexpr std::string_view kTake = "\x1b[?1049h\x1b[0m\x1b[?25l\x1b=\x1b[>15u";
constexpr std::string_view kQueryProtocol = "\x1b[?u";
// Giving it back, in the reverse order: the protocol's flags are kept per
// screen, so they are popped before the alternate screen is left.
constexpr std::string_view kGiveBack = "\x1b[<u\x1b>\x1b[0m\x1b[?25h\x1b[?1049l";

constexpr int kFatalSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,   SIGPIPE, SIGALRM, SIGUSR1,
                                 SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSEGV, SIGBUS,
                                 SIGFPE,  SIGILL,  SIGABRT, SIGTRAP,   SIGSYS};
constexpr int kMaxSignal = 32;

// What signal handlers need to give the terminal back. A handler can reach
// no object, so this one record is static: the terminal's descriptor and
// its settings as found, the console redirection, the handlers it
// replaced, and the flags the handlers raise for the session. Only
// async-signal-safe calls touch it outside the session's constructor and
// destructor; one session at a time owns it.
struct RestoreRecord {
  volatile std::sig_atomic_t active = 0;    // a session holds the terminal
  volatile std::sig_atomic_t taken = 0;     // the take sequence is in force
  volatile std::sig_atomic_t resized = 0;   // SIGWINCH since the session last asked
  volatile std::sig_atomic_t resumed = 0;   // continued after a stop
  volatile std::sig_atomic_t pictures = 0;  // the graphics protocol's pictures may be shown
  bool exit_hook = false;
  int fd = -1;
  termios found{};
  termios raw{};
  int held = -1;  // console text written meanwhile
  int saved_stdout = -1;
  int saved_stderr = -1;
  std::array<struct sigaction, kMaxSignal> previous{};
  std::array<bool, kMaxSignal> replaced{};
};
constinit RestoreRecord restore_record;

void write_fully(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      return;
    }
  }
}

// Writes on the terminal, waiting for it as needed (the descriptor is
// non-blocking for the frames), but not forever: a terminal that takes
// nothing for a second is not waited for on the way out.
void write_waiting(std::string_view bytes) {
  constexpr int kPatienceMs = 1000;
  const int fd = restore_record.fd;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return;
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, kPatienceMs) <= 0) return;
  }
}

void take_screen() {
  if (restore_record.taken) return;
  write_waiting(kTake);
  restore_record.taken = 1;
}

void give_screen_back() {
  if (!restore_record.taken) return;
  if (restore_record.pictures) write_waiting(kKittyRemove);
  write_waiting(kGiveBack);
  restore_record.taken = 0;
}

// Puts standard output and error back and writes what they were given
// meanwhile on the terminal they are.
void release_console() {
  RestoreRecord& r = restore_record;
  if (r.held < 0) return;
  const int to = r.saved_stdout >= 0 ? STDOUT_FILENO : STDERR_FILENO;
  if (r.saved_stdout >= 0) ::dup2(r.saved_stdout, STDOUT_FILENO);
  if (r.saved_stderr >= 0) ::dup2(r.saved_stderr, STDERR_FILENO);
  if (::lseek(r.held, 0, SEEK_SET) == 0) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(r.held, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      write_fully(to, std::string_view(buffer, static_cast<std::size_t>(n)));
    }
  }
  ::close(r.held);
  if (r.saved_stdout >= 0) ::close(r.saved_stdout);
  if (r.saved_stderr >= 0) ::close(r.saved_stderr);
  r.held = r.saved_stdout = r.saved_stderr = -1;
}

// Everything back as found. Safe in a signal handler and idempotent.
void restore_everything() {
  if (!restore_record.active) return;
  give_screen_back();
  // Input nobody will read (a late reply to a request) would be echoed to
  // the shell: it goes.
  ::tcflush(restore_record.fd, TCIFLUSH);
  ::tcsetattr(restore_record.fd, TCSANOW, &restore_record.found);
  release_console();
  restore_record.active = 0;
}

void on_fatal_signal(int signal, siginfo_t* info, void*) {
  const int saved_errno = errno;
  restore_everything();
  ::sigaction(signal, &restore_record.previous[static_cast<std::size_t>(signal)], nullptr);
  // A fault comes again from its instruction when the handler returns, now
  // to the handler before ours (with its own details); any other signal is
  // sent again.
  const bool fault =
      info && info->si_code > 0 &&
      (signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL || signal == SIGTRAP);
  if (!fault) ::raise(signal);
  errno = saved_errno;
}

void on_stop(int) {
  const int saved_errno = errno;
  if (restore_record.active) {
    give_screen_back();
    ::tcsetattr(restore_record.fd, TCSANOW, &restore_record.found);
  }
  // Stop as the default would, here; SIGCONT's handler takes the terminal
  // again before this one goes on.
  struct sigaction ours {};
  ::sigaction(SIGTSTP, &restore_record.previous[SIGTSTP], &ours);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  ::raise(SIGTSTP);
  ::sigaction(SIGTSTP, &ours, nullptr);
  errno = saved_errno;
}

void on_continue(int) {
  const int saved_errno = errno;
  if (restore_record.active) {
    ::tcsetattr(restore_record.fd, TCSANOW, &restore_record.raw);
    take_screen();
    restore_record.resumed = 1;
  }
  errno = saved_errno;
}

void on_resize(int) { restore_record.resized = 1; }

void replace_handler(int signal, void (*handler)(int), void (*info_handler)(int, siginfo_t*, void*)) {
  RestoreRecord& r = restore_record;
  const auto s = static_cast<std::size_t>(signal);
  struct sigaction previous {};
  if (::sigaction(signal, nullptr, &previous) != 0) return;
  // A signal the process was told to ignore stays ignored.
  if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN) return;
  struct sigaction ours {};
  sigemptyset(&ours.sa_mask);
  ours.sa_flags = SA_RESTART;
  if (info_handler) {
    ours.sa_flags |= SA_SIGINFO;
    ours.sa_sigaction = info_handler;
  } else {
    ours.sa_handler = handler;
  }
  r.previous[s] = previous;
  r.replaced[s] = ::sigaction(signal, &ours, nullptr) == 0;
}

void put_back_handlers() {
  RestoreRecord& r = restore_record;
  for (int signal = 1; signal < kMaxSignal; ++signal) {
    const auto s = static_cast<std::size_t>(signal);
    if (!r.replaced[s]) continue;
    ::sigaction(signal, &r.previous[s], nullptr);
    r.replaced[s] = false;
  }
}

// Whether `fd` is this process's controlling terminal (under whatever
// name it was opened: /dev/tty is a name of its own).
bool is_controlling_terminal(int fd) {
  if (!::isatty(fd)) return false;
  const pid_t session = ::tcgetsid(fd);
  return session >= 0 && session == ::getsid(0);
}

// Standard output and error that are this terminal write into a file
// meanwhile, which is written out when the terminal is given back.
void hold_console() {
  RestoreRecord& r = restore_record;
  const bool out = is_controlling_terminal(STDOUT_FILENO);
  const bool err = is_controlling_terminal(STDERR_FILENO);
  if (!out && !err) return;
  r.held = ::memfd_create("unchained-console", MFD_CLOEXEC);
  if (r.held < 0) return;
  std::fflush(stdout);
  std::fflush(stderr);
  if (out) {
    r.saved_stdout = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (r.saved_stdout >= 0) ::dup2(r.held, STDOUT_FILENO);
  }
  if (err) {
    r.saved_stderr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (r.saved_stderr >= 0) ::dup2(r.held, STDERR_FILENO);
  }
}

[[noreturn]] void unavailable(const char* what, int error) {
  throw TerminalUnavailable(std::string(what) + ": " + std::strerror(error));
}

}  // namespace

bool terminal_at_hand() {
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

TerminalSession::TerminalSession() {
  RestoreRecord& r = restore_record;
  if (r.active || r.fd >= 0) throw TerminalUnavailable("the terminal is already in use");
  fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) unavailable("cannot open /dev/tty", errno);
  if (::tcgetattr(fd_, &r.found) != 0) {
    const int error = errno;
    ::close(fd_);
    unavailable("cannot read the terminal's settings", error);
  }
  // Raw input and output, but signals kept: Ctrl+C, Ctrl+\ and Ctrl+Z do
  // what they always do, even while the program is busy.
  r.raw = r.found;
  r.raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  r.raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  r.raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  r.raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  r.raw.c_cflag |= CS8;
  // One byte at least, so that with the descriptor non-blocking "nothing
  // yet" is EAGAIN and a read of nothing means the terminal hung up.
  r.raw.c_cc[VMIN] = 1;
  r.raw.c_cc[VTIME] = 0;
  r.fd = fd_;

  // The handlers first, so that from the first change on every way out
  // restores.
  for (const int signal : kFatalSignals) replace_handler(signal, nullptr, on_fatal_signal);
  replace_handler(SIGTSTP, on_stop, nullptr);
  replace_handler(SIGCONT, on_continue, nullptr);
  replace_handler(SIGWINCH, on_resize, nullptr);
  if (!r.exit_hook) r.exit_hook = std::atexit(restore_everything) == 0;

  hold_console();
  r.active = 1;
  if (::tcsetattr(fd_, TCSAFLUSH, &r.raw) != 0) {
    const int error = errno;
    restore_everything();
    put_back_handlers();
    ::close(fd_);
    r.fd = -1;
    unavailable("cannot set the terminal's modes", error);
  }
  take_screen();
  write_waiting(kQueryProtocol);
}

TerminalSession::~TerminalSession() {
  std::fflush(stdout);
  std::fflush(stderr);
  restore_everything();
  put_back_handlers();
  ::close(fd_);
  restore_record.fd = -1;
  restore_record.pictures = 0;
}

TerminalSize TerminalSession::size() const {
  winsize ws{};
  if (::ioctl(fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return {80, 24};
  return {ws.ws_col, ws.ws_row, ws.ws_xpixel / ws.ws_col, ws.ws_ypixel / ws.ws_row};
}

void TerminalSession::shows_pictures() { restore_record.pictures = 1; }

bool TerminalSession::take_resized() {
  if (!restore_record.resized) return false;
  restore_record.resized = 0;
  return true;
}

bool TerminalSession::take_resumed() {
  if (!restore_record.resumed) return false;
  restore_record.resumed = 0;
  return true;
}

void TerminalSession::read_input(std::string& out) {
  if (lost_) return;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // End of file or an error other than "nothing yet": the terminal hung up.
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) lost_ = true;
    return;
  }
}

std::size_t TerminalSession::write_some(std::string_view bytes) {
  if (lost_ || !restore_record.active || !restore_record.taken) return bytes.size();
  for (;;) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    lost_ = true;
    return bytes.size();
  }
}

bool TerminalSession::wait_writable(std::chrono::steady_clock::time_point deadline) {
  return wait_for(POLLOUT, deadline);
}

bool TerminalSession::wait_readable(std::chrono::steady_clock::time_point deadline) {
  return wait_for(POLLIN, deadline);
}

bool TerminalSession::wait_for(short events, std::chrono::steady_clock::time_point deadline) {
  if (lost_) return false;
  for (;;) {
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return false;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    const timespec timeout{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    pollfd p{fd_, events, 0};
    const int n = ::ppoll(&p, 1, &timeout, nullptr);
    if (n > 0) return (p.revents & events) != 0;
    if (n == 0) return false;
    if (errno != EINTR) return false;
  }
}

void TerminalSession::interrupt() { ::raise(SIGINT); }

void TerminalSession::suspend() { ::raise(SIGTSTP); }

}  // namespace unchained::frontends
