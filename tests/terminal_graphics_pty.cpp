// Whether the terminal front-end sends pictures whole, found out the way
// it finds out: unchained --terminal on a pseudo terminal whose other side
// plays a terminal answering its queries as
//   kitty   a terminal of the kitty graphics protocol: the graphics query
//           answered OK, then the device attributes;
//   plain   one without it: the device attributes alone;
//   silent  one that answers nothing at all, so the query times out;
// each of 160 x 50 cells of 8 x 20 pixels. Where the terminal answers the
// query, the squash and the show go as PNG pictures over the 4:3 of the
// cells and nothing in half blocks, and the picture is taken away again;
// elsewhere no picture is sent and the show is in half blocks. Every run
// ends normally.
//   terminal_graphics_pty path/to/unchained

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kKeys = "100:+esc,102:-esc,250:+esc,252:-esc";
constexpr double kLongest = 60.0;
constexpr std::string_view kGraphicsQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
constexpr std::string_view kAttributesRequest = "\x1b[c";
constexpr std::string_view kStatusRequest = "\x1b[5n";
constexpr std::string_view kPictureStart = "\x1b_Ga=T,f=100,";
constexpr std::string_view kRemove = "\x1b_Ga=d,d=I,i=70,q=2\x1b\\";
constexpr std::string_view kUpperHalfBlock = "\u2580";

enum class Answers { kitty, plain, silent };

struct Run {
  int status = 0;
  std::string output;  // everything the program wrote on the terminal
};

// unchained --terminal in a session of its own on a new pseudo terminal,
// its other side answering as `answers` says, until the program ends.
Run run(const char* path, Answers answers, const char* graphics_option) {
  Run result;
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    std::perror("pseudo terminal");
    result.status = -1;
    return result;
  }
  const std::string slave_name = ::ptsname(master);
  const winsize size{50, 160, 160 * 8, 50 * 20};
  ::ioctl(master, TIOCSWINSZ, &size);
  const pid_t child = ::fork();
  if (child == 0) {
    ::setsid();
    const int slave = ::open(slave_name.c_str(), O_RDWR);
    const int null = ::open("/dev/null", O_WRONLY);
    if (slave < 0 || null < 0) _exit(127);
    ::dup2(slave, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::close(master);
    // Not inside a multiplexer, whatever runs the test.
    ::unsetenv("TMUX");
    ::unsetenv("STY");
    if (graphics_option) {
      ::execl(path, path, "--terminal", "--keys", kKeys, "--terminal-graphics", graphics_option,
              static_cast<char*>(nullptr));
    } else {
      ::execl(path, path, "--terminal", "--keys", kKeys, static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  const auto start = Clock::now();
  std::size_t scanned = 0;
  auto answer = [&](std::string_view request, std::string_view reply) {
    const std::size_t from = scanned > request.size() ? scanned - request.size() : 0;
    for (std::size_t at = result.output.find(request, from); at != std::string::npos;
         at = result.output.find(request, at + 1)) {
      if (at + request.size() > scanned && ::write(master, reply.data(), reply.size()) < 0) return;
    }
  };
  while (::waitpid(child, &result.status, WNOHANG) != child) {
    if (std::chrono::duration<double>(Clock::now() - start).count() > kLongest) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &result.status, 0);
      break;
    }
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 10) <= 0) continue;
    char buffer[65536];
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) continue;
    result.output.append(buffer, static_cast<std::size_t>(n));
    if (answers == Answers::kitty) answer(kGraphicsQuery, "\x1b_Gi=31;OK\x1b\\");
    if (answers != Answers::silent) {
      answer(kAttributesRequest, "\x1b[?62;22c");
      answer(kStatusRequest, "\x1b[0n");
    }
    scanned = result.output.size();
  }
  ::close(master);
  return result;
}

std::vector<unsigned char> base64_decoded(std::string_view text) {
  std::vector<unsigned char> bytes;
  std::uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    int v = -1;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    if (c >= '0' && c <= '9') v = c - '0' + 52;
    if (c == '+') v = 62;
    if (c == '/') v = 63;
    if (v < 0) continue;
    bits = bits << 6 | static_cast<std::uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes.push_back(static_cast<unsigned char>(bits >> count));
    }
  }
  return bytes;
}

// A picture sent: its keys, and its PNG's width and height.
struct Picture {
  std::string keys;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool png = false;
};

// The pictures in `output`, their chunks joined.
std::vector<Picture> pictures_in(const std::string& output) {
  std::vector<Picture> pictures;
  for (std::size_t at = output.find(kPictureStart); at != std::string::npos; at = output.find(kPictureStart, at + 1)) {
    Picture picture;
    std::string payload;
    std::size_t chunk = at;
    for (;;) {
      const std::size_t semicolon = output.find(';', chunk);
      const std::size_t end = output.find("\x1b\\", chunk);
      if (semicolon == std::string::npos || end == std::string::npos || semicolon > end) break;
      const std::string keys = output.substr(chunk + 3, semicolon - chunk - 3);
      if (picture.keys.empty()) picture.keys = keys;
      payload += output.substr(semicolon + 1, end - semicolon - 1);
      if (keys.find("m=0") != std::string::npos) break;
      chunk = end + 2;
      if (output.compare(chunk, 3, "\x1b_G") != 0) break;
    }
    const std::vector<unsigned char> png = base64_decoded(payload);
    constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() > 24 && std::equal(kSignature, kSignature + 8, png.begin())) {
      picture.png = true;
      auto u32 = [&png](std::size_t i) {
        return std::uint32_t{png[i]} << 24 | std::uint32_t{png[i + 1]} << 16 | std::uint32_t{png[i + 2]} << 8 |
               png[i + 3];
      };
      picture.width = u32(16);
      picture.height = u32(20);
    }
    pictures.push_back(picture);
  }
  return pictures;
}

int passed = 0;
int failed = 0;

void check(bool ok, const std::string& what) {
  if (ok) {
    ++passed;
  } else {
    ++failed;
    std::printf("FAIL: %s\n", what.c_str());
  }
}

bool ended_normally(const Run& r) { return WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s path/to/unchained\n", argv[0]);
    return 2;
  }
  const char* path = argv[1];

  const Run kitty = run(path, Answers::kitty, nullptr);
  check(ended_normally(kitty), "kitty: the run ends with exit code 0");
  check(kitty.output.find(std::string("\x1b[H") + std::string(kGraphicsQuery) + std::string(kAttributesRequest)) !=
            std::string::npos,
        "kitty: the terminal is asked, then asked its attributes");
  const std::vector<Picture> pictures = pictures_in(kitty.output);
  bool all_png = !pictures.empty();
  bool all_placed = !pictures.empty();
  bool show = false;
  bool squash = false;
  for (const Picture& p : pictures) {
    all_png = all_png && p.png;
    all_placed = all_placed && p.keys.find("c=160,r=48") != std::string::npos;
    show = show || (p.width == 320 && p.height == 200);
    squash = squash || (p.width == 720 && p.height == 400);
  }
  std::printf("kitty: %zu pictures in %zu bytes\n", pictures.size(), kitty.output.size());
  check(all_png, "kitty: every picture is a PNG");
  check(all_placed, "kitty: over 160 x 48 cells, 4:3 of 8 x 20 pixel cells");
  check(show && squash, "kitty: the show at 320 x 200 and the squash at 720 x 400");
  check(kitty.output.find(kUpperHalfBlock) == std::string::npos, "kitty: nothing in half blocks");
  check(!pictures.empty() && kitty.output.rfind(kRemove) > kitty.output.rfind(kPictureStart),
        "kitty: the picture is taken away after the last");

  for (const auto& [answers, name] : {std::pair{Answers::plain, "plain"}, std::pair{Answers::silent, "silent"}}) {
    const Run r = run(path, answers, nullptr);
    const std::string n = name;
    check(ended_normally(r), n + ": the run ends with exit code 0");
    check(r.output.find(kPictureStart) == std::string::npos, n + ": no picture is sent");
    check(r.output.find(kUpperHalfBlock) != std::string::npos, n + ": the show in half blocks");
  }

  const Run off = run(path, Answers::kitty, "off");
  check(ended_normally(off), "--terminal-graphics off: the run ends with exit code 0");
  check(off.output.find(kGraphicsQuery) == std::string::npos && off.output.find(kPictureStart) == std::string::npos,
        "--terminal-graphics off: nothing asked, no picture");
  const Run told = run(path, Answers::plain, "kitty");
  check(ended_normally(told), "--terminal-graphics kitty: the run ends with exit code 0");
  check(told.output.find(kGraphicsQuery) == std::string::npos && told.output.find(kPictureStart) != std::string::npos,
        "--terminal-graphics kitty: pictures sent unasked");

  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
