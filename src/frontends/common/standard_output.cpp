#include "frontends/common/standard_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>

#include "frontends/common/output_file.h"

namespace unchained::frontends {

void StandardOutput::write(std::string_view bytes) {
  // What stdio holds goes first, so that the order is kept.
  if (std::fflush(stdout) != 0 && error_ == 0) error_ = errno;
  while (error_ == 0 && !bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? errno : ENOSPC;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::optional<std::string> StandardOutput::close() {
  std::cout.flush();
  const bool streams_failed = !std::cout.good() || std::ferror(stdout) != 0;
  errno = 0;
  if (std::fflush(stdout) != 0 && error_ == 0) error_ = errno;
  // Closed here so that a failure only the close reports is seen; a
  // standard output that was never open is nothing to complete.
  if (::fcntl(STDOUT_FILENO, F_GETFD) >= 0 && ::close(STDOUT_FILENO) != 0 && errno != EINTR && error_ == 0) {
    error_ = errno;
  }
  if (error_ != 0) return "cannot write the standard output: " + output_error_reason(error_);
  if (streams_failed) return "cannot write the standard output";
  return {};
}

}  // namespace unchained::frontends
