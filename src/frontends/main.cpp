// unchained: the intro on a software PC, in a window or headless.

#include "frontends/command_line.h"
#include "frontends/run.h"

int main(int argc, char** argv) {
  const auto command_line = unchained::frontends::parse_command_line(argc, argv);
  if (!command_line.options) return command_line.exit_code;
  return unchained::frontends::run_intro(*command_line.options);
}
