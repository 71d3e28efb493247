// unchained: the intro on a software PC, in a window or headless.

#include <cstdio>
#include <exception>
#include <new>

#include "frontends/common/command_line.h"
#include "frontends/common/output_file.h"
#include "frontends/common/standard_output.h"
#include "frontends/native/run.h"

namespace {

using namespace unchained::frontends;

// The command line and the run. An exception that leaves them is named in
// one line, and the run counts as not completed: nothing reaches terminate.
int parse_and_run(int argc, char** argv, StandardOutput& console) {
  try {
    const auto command_line = parse_command_line(argc, argv);
    if (!command_line.options) return command_line.exit_code;
    return run_intro(*command_line.options, console);
  } catch (const OutputFailed& failure) {
    std::fprintf(stderr, "unchained: %s\n", failure.what());
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "unchained: out of memory\n");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "unchained: %s\n", error.what());
  }
  return kExitOutputFailed;
}

}  // namespace

int main(int argc, char** argv) {
  StandardOutput console;
  const int exit_code = parse_and_run(argc, argv, console);
  if (const auto fault = console.close()) {
    std::fprintf(stderr, "unchained: %s\n", fault->c_str());
    return final_exit_code(exit_code, false);
  }
  return exit_code;
}
