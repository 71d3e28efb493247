/*
 * Sets up a machine, runs the intro on it and turns either ending, a return or a HostStop, into an
 * exit code. The sink gets both objects before run().
 */
#include "frontends/common/machine_run.h"

#include "control/intro.h"
#include "frontends/common/run_start.h"
#include "platform/dos.h"

namespace unchained::frontends {

int run_machine(const RunOptions& options, const platform::ConsoleWriter& console, FrontEnd& sink) {
  platform::SoftwarePc machine({.adapter = options.adapter, .console = console});
  const platform::DosShell shell = start_run(machine, options, sink);
  Intro intro(machine);
  sink.machine_started(machine, intro);
  try {
    const int exit_code = intro.run();
    // Back at the DOS prompt, which the front-end may go on showing.
    platform::dos_return_to_shell(machine, shell);
    // A stop during this wait lands in the catch below, so its code is returned instead.
    if (sink.program_ended(exit_code)) platform::dos_wait_at_prompt(machine);
    return exit_code;
  } catch (const platform::HostStop& stop) {
    return stop.exit_code;
  }
}

}  // namespace unchained::frontends
