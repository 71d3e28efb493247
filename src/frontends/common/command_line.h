#pragma once
// The host's command line. Everything is checked before the program
// starts: a malformed option, key script or frame number, or a path that
// cannot be written, is refused with one line on standard error.

#include <optional>
#include <string>

#include "frontends/common/exit_codes.h"
#include "frontends/common/run_options.h"

namespace unchained::frontends {

struct CommandLine {
  std::optional<RunOptions> options;  // absent: exit at once with exit_code
  int exit_code = 0;
};

CommandLine parse_command_line(int argc, const char* const* argv);

}  // namespace unchained::frontends
