// unchained: the intro on a software PC, in a window or headless.

#include "frontends/common/command_line.h"
#include "frontends/native/run.h"

int main(int argc, char** argv) {
  const auto command_line = unchained::frontends::parse_command_line(argc, argv);
  if (!command_line.options) return command_line.exit_code;
  return unchained::frontends::run_intro(*command_line.options);
}
