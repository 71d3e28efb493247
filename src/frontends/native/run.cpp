/*
 * Takes one run from the choice of front-end to the exit code. make_front_end picks the presenter,
 * and run_intro gives it the inspector if asked, lets it drive the machine, finishes it and
 * reports the shots that never came. A window can fail when it is made, where the terminal may
 * stand in, or later during the run, where nothing replaces it; a failure that is not made good
 * ends in kExitNoDisplay.
 */
#include "frontends/native/run.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "control/intro.h"
#include "frontends/common/machine_run.h"
#include "frontends/headless/headless_frontend.h"
#include "frontends/inspector/inspection.h"
#include "frontends/native/window_factory.h"
#include "frontends/terminal/terminal_frontend.h"
#include "frontends/terminal/terminal_session.h"
#include "frontends/window/window_unavailable.h"
#include "platform/dos.h"

namespace unchained::frontends {

namespace {

// Input and output must both be terminals: with either one redirected there is no fallback.
bool started_at_a_terminal() {
  return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1 && terminal_at_hand();
}

// Headless wins if both options are set, and neither choice tries a window first.
std::unique_ptr<FrontEnd> make_front_end(const RunOptions& options) {
  if (options.headless) return std::make_unique<HeadlessFrontEnd>(options);
  if (options.terminal) return std::make_unique<TerminalFrontEnd>(options);
  try {
    return make_window_front_end(options);
  } catch (const WindowUnavailable&) {
    // No window: the terminal the program was started from, where the
    // user is at one (typing into it and reading from it).
    if (!started_at_a_terminal()) throw;
    return std::make_unique<TerminalFrontEnd>(options);
  }
}

// Goes to standard error, apart from the program's own console text.
void name_missed_shots(const FrontEnd& front_end) {
  for (const Shot& shot : front_end.missed_shots()) {
    std::fprintf(stderr, "unchained: frame %llu never came (the run ended after %llu frames); %s not written\n",
                 static_cast<unsigned long long>(shot.frame), static_cast<unsigned long long>(front_end.frames_seen()),
                 shot.path.c_str());
  }
}

}  // namespace

int run_intro(const RunOptions& options, StandardOutput& console) {
  std::unique_ptr<FrontEnd> front_end;
  try {
    front_end = make_front_end(options);
  } catch (const WindowUnavailable& error) {
    std::fprintf(stderr, "unchained: %s: run it in a terminal, with --terminal, or with --headless\n", error.what());
    return kExitNoDisplay;
  } catch (const TerminalUnavailable& error) {
    std::fprintf(stderr, "unchained: cannot draw on the terminal (%s); run with --headless to go without one\n",
                 error.what());
    return kExitNoDisplay;
  }

  // Set before the drive starts; a front-end that already shows a picture keeps its own.
  if (options.inspect && !front_end->shows_picture()) {
    front_end->show_picture(std::make_unique<inspector::Inspection>());
  }
  int exit_code = 0;
  try {
    // Holds `console` by reference, so the console must outlive the run.
    const platform::ConsoleWriter to_console = [&console](std::string_view bytes) { console.write(bytes); };
    // The front-end gets the machine's run as a callable and decides when to call it. The callable
    // refers to locals of this function, so it must not be kept after drive returns.
    exit_code = front_end->drive([&] { return run_machine(options, to_console, *front_end); });
  } catch (const WindowUnavailable& error) {
    std::fprintf(stderr, "unchained: the window failed (%s); run with --headless to go without one\n", error.what());
    // The result is not needed, since the run has already failed.
    front_end->finish();
    return kExitNoDisplay;
  }
  // finish stands on the left so that it is called on every run that gets here; a missed shot
  // makes the run incomplete even if finish succeeds.
  const bool complete = front_end->finish() && front_end->missed_shots().empty();
  name_missed_shots(*front_end);
  return final_exit_code(exit_code, complete);
}

int run_intro(const RunOptions& options) {
  StandardOutput console;
  return run_intro(options, console);
}

}  // namespace unchained::frontends
