#pragma once
// Standard output, where the program's console text goes (its report),
// checked at the end: a report that could not be written all is an output
// not completed (exit code 4), whether the write failed at once (a full
// disk, /dev/full) or only at the close.

#include <optional>
#include <string>
#include <string_view>

namespace unchained::frontends {

class StandardOutput {
 public:
  // Writes all of `bytes` to file descriptor 1 at once; after a failure,
  // nothing more (the first reason is kept).
  void write(std::string_view bytes);
  // Flushes the C and C++ streams (--help writes there) and closes standard
  // output: why what was written is not all there, or none.
  std::optional<std::string> close();

 private:
  int error_ = 0;
};

}  // namespace unchained::frontends
