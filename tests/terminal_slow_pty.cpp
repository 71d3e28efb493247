// A terminal slower than the show: unchained --terminal on a pseudo
// terminal whose other side reads at most RATE bytes a second and answers
// status requests as a terminal does. The show must keep its 70.086 Hz by
// dropping frames, never queueing them: the run lasts as long as it would
// on a fast terminal, fewer frames are written than shown, and it ends
// normally.
//   terminal_slow_pty path/to/unchained [RATE]

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kKeys = "300:+esc,302:-esc,1000:+esc,1002:-esc";
// The last Escape release at frame 1002, then the fade-out's 64 frames.
constexpr double kRunSeconds = (1002 + 65) / 70.086;
constexpr double kSlack = 3.0;
constexpr double kLongest = 60.0;
constexpr std::string_view kStatusRequest = "\x1b[5n";
constexpr std::string_view kStatusReply = "\x1b[0n";

int fail(const char* what) {
  std::perror(what);
  return 2;
}

// The master side of a new pseudo terminal of 160 x 50, or -1.
int open_terminal(std::string& slave_name) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return -1;
  slave_name = ::ptsname(master);
  const winsize size{50, 160, 0, 0};
  ::ioctl(master, TIOCSWINSZ, &size);
  return master;
}

// unchained --terminal in a session of its own whose controlling terminal
// is the slave; its console goes nowhere.
pid_t start_unchained(const char* path, const std::string& slave_name, int master) {
  const pid_t child = ::fork();
  if (child != 0) return child;
  ::setsid();
  const int slave = ::open(slave_name.c_str(), O_RDWR);
  const int null = ::open("/dev/null", O_WRONLY);
  if (slave < 0 || null < 0) _exit(127);
  ::dup2(slave, STDIN_FILENO);
  ::dup2(null, STDOUT_FILENO);
  ::close(master);
  ::execl(path, path, "--terminal", "--keys", kKeys, static_cast<char*>(nullptr));
  _exit(127);
}

// The terminal's side: what it read, and how many frames it answered for.
struct SlowTerminal {
  int master;
  double rate;
  std::size_t bytes = 0;
  std::size_t frames = 0;
  std::string tail{};  // a request may straddle two reads

  // Reads what has come within 10 ms, answers its status requests, and
  // takes as long over it as the rate says.
  void serve() {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 10) <= 0) return;
    char buffer[4096];
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) return;
    bytes += static_cast<std::size_t>(n);
    tail.append(buffer, static_cast<std::size_t>(n));
    for (std::size_t at = tail.find(kStatusRequest); at != std::string::npos; at = tail.find(kStatusRequest, at + 1)) {
      ++frames;
      if (::write(master, kStatusReply.data(), kStatusReply.size()) < 0) break;
    }
    tail.erase(0, tail.size() > 3 ? tail.size() - 3 : 0);
    std::this_thread::sleep_for(std::chrono::duration<double>(static_cast<double>(n) / rate));
  }
};

int report(const SlowTerminal& terminal, int status, double wall) {
  const double shown = kRunSeconds * 70.086;
  std::printf(
      "%.0f bytes a second: the run took %.2f s (%.2f s of display), %zu bytes, %zu frames written of about %.0f\n",
      terminal.rate, wall, kRunSeconds, terminal.bytes, terminal.frames, shown);
  int passed = 0;
  int failed = 0;
  auto check = [&](bool ok, const char* what) {
    if (ok) {
      ++passed;
    } else {
      ++failed;
      std::printf("FAIL: %s\n", what);
    }
  };
  check(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the run ends with exit code 0");
  check(wall < kRunSeconds + kSlack, "the show keeps its pace on a slow terminal");
  check(static_cast<double>(terminal.frames) < 0.5 * shown, "frames are dropped, not queued");
  check(terminal.frames > 10, "the terminal is given frames all along");
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s path/to/unchained [bytes a second]\n", argv[0]);
    return 2;
  }
  const double rate = argc > 2 ? std::atof(argv[2]) : 100'000.0;
  std::string slave_name;
  const int master = open_terminal(slave_name);
  if (master < 0) return fail("pseudo terminal");

  const auto start = Clock::now();
  const pid_t child = start_unchained(argv[1], slave_name, master);
  if (child < 0) return fail("fork");
  SlowTerminal terminal{master, rate};
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) != child) {
    if (std::chrono::duration<double>(Clock::now() - start).count() > kLongest) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      std::printf("FAIL: still running after %.0f s\n0 passed, 1 failed\n", kLongest);
      return 1;
    }
    terminal.serve();
  }
  return report(terminal, status, std::chrono::duration<double>(Clock::now() - start).count());
}
