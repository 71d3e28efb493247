#include "control/intro.h"

namespace unchained {

Intro::Intro(platform::SoftwarePc& machine, bool content_intact)
    : pc(machine),
      report(pc, state),
      loader(pc, state),
      keyboard(pc, state),
      squash(pc),
      scene(pc, state),
      steps(pc, state),
      frames(pc, state, steps),
      driver(pc, state, {report, loader, keyboard, squash, scene, frames}, content_intact) {
  state.exit_message = report.report();
}

int Intro::run() {
  try {
    driver.run_program();
  } catch (const platform::ProgramTerminated& end) {
    return end.exit_code;
  }
}

}  // namespace unchained
