/*
 * Reads a whole file or standard input into memory under a byte limit; failure is an empty
 * optional with the reason in `fault`. A path is opened first and judged through its descriptor,
 * then read by read_bounded(), which standard input reaches directly.
 */
#include "frontends/common/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace unchained::frontends {

namespace {

// Uses a larger unit only when it divides exactly: 2048 is "2 kB", 1536 stays "1536 bytes".
std::string size_in_words(std::size_t bytes) {
  if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MB";
  if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " kB";
  return std::to_string(bytes) + " bytes";
}

// Reads to the end, or to one byte past the limit.
std::optional<std::string> read_bounded(int fd, const std::string& name, std::size_t limit, std::string& fault) {
  std::string bytes;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      fault = "cannot read " + name + ": " + std::strerror(errno);
      return {};
    }
    if (n == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(n));
    // Exactly `limit` bytes still pass. Checking after each chunk bounds the memory used even when
    // the input never ends.
    if (bytes.size() > limit) {
      fault = name + " is larger than " + size_in_words(limit);
      return {};
    }
  }
}

}  // namespace

std::optional<std::string> read_input_file(const std::string& path, std::size_t limit, std::string& fault) {
  if (path == "-") return read_bounded(STDIN_FILENO, "standard input", limit, fault);
  // Not blocking in the open: a pipe with no writer is refused below, not waited for.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    fault = "cannot read " + path + ": " + std::strerror(errno);
    return {};
  }
  struct stat found {};
  std::optional<std::string> bytes;
  // Asking the descriptor rather than the path means the file checked is the one read, even if the
  // path is renamed meanwhile.
  if (::fstat(fd, &found) != 0) {
    fault = "cannot read " + path + ": " + std::strerror(errno);
  } else if (S_ISDIR(found.st_mode)) {
    fault = path + " is a folder";
  } else if (!S_ISREG(found.st_mode)) {
    fault = path + " is not a regular file";
  } else if (static_cast<std::size_t>(found.st_size) > limit) {
    fault = path + " is larger than " + size_in_words(limit);
  } else {
    // The limit is enforced again while reading, since the file may have grown after fstat.
    bytes = read_bounded(fd, path, limit, fault);
  }
  ::close(fd);
  return bytes;
}

}  // namespace unchained::frontends
