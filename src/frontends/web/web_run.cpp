/*
 * Carries one run from a new machine through the program to the DOS prompt. The front end must
 * exist before start_run, and learns of the machine and intro before the program runs.
 */
#include "frontends/web/web_run.h"

#include "control/intro.h"
#include "frontends/common/run_start.h"
#include "frontends/web/page_link.h"
#include "frontends/web/web_frontend.h"
#include "platform/dos.h"

namespace unchained::frontends {

int run_in_page(const RunOptions& options, WebInspector& inspector) {
  WebFrontEnd front_end(options.keys, inspector);
  platform::SoftwarePc machine({.adapter = options.adapter, .console = page::write_console});
  const platform::DosShell shell = start_run(machine, options, front_end);
  Intro intro(machine);
  front_end.machine_started(machine, intro);
  try {
    const int exit_code = intro.run();
    platform::dos_return_to_shell(machine, shell);
    front_end.program_ended(exit_code);
    platform::dos_wait_at_prompt(machine);
  } catch (const platform::HostStop& stop) {
    // The run's result comes from the HostStop that ends it, whether thrown in the program or at
    // the prompt.
    return stop.exit_code;
  }
}

}  // namespace unchained::frontends
