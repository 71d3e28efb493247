#include "control/intro.h"

namespace unchained {

Intro::Intro(platform::SoftwarePc& machine, const IntroContent& image)
    : content(image),
      pc(machine),
      report(pc, state, content),
      loader(pc, state, content),
      keyboard(pc, state),
      squash(pc),
      scene(pc, state, content),
      scroller(pc, state, content),
      reflection(pc, state, content),
      composer(state, content),
      frames(pc, state, scroller, reflection, composer),
      driver(pc, state, content, {report, loader, keyboard, squash, scene, frames}, content_is_intact(content)) {}

int Intro::run() {
  // DOS's terminate ends the program by unwinding it from inside the call,
  // as the process would end there. A front-end's stop (HostStop) is not
  // the program's to catch: it passes on to whoever started the run.
  try {
    driver.run_program();
  } catch (const platform::ProgramTerminated& end) {
    return end.exit_code;
  }
}

}  // namespace unchained
