#include "frontends/native/run.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "control/intro.h"
#include "frontends/common/run_start.h"
#include "frontends/headless/headless_frontend.h"
#include "frontends/inspector/inspection.h"
#include "frontends/terminal/terminal_frontend.h"
#include "frontends/terminal/terminal_session.h"
#include "frontends/window/window_frontend.h"
#include "platform/dos.h"

namespace unchained::frontends {

namespace {

bool started_at_a_terminal() {
  return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1 && terminal_at_hand();
}

std::unique_ptr<FrontEnd> make_front_end(const RunOptions& options) {
  if (options.headless) return std::make_unique<HeadlessFrontEnd>(options);
  if (options.terminal) return std::make_unique<TerminalFrontEnd>(options);
  try {
    return std::make_unique<WindowFrontEnd>(options);
  } catch (const WindowUnavailable&) {
    // No window: the terminal the program was started from, where the
    // user is at one (typing into it and reading from it).
    if (!started_at_a_terminal()) throw;
    return std::make_unique<TerminalFrontEnd>(options);
  }
}

void name_missed_shots(const FrontEnd& front_end) {
  for (const Shot& shot : front_end.missed_shots()) {
    std::fprintf(stderr, "unchained: frame %llu never came (the run ended after %llu frames); %s not written\n",
                 static_cast<unsigned long long>(shot.frame), static_cast<unsigned long long>(front_end.frames_seen()),
                 shot.path.c_str());
  }
}

// A fresh PC started into DOS, and the program on it, handing its display
// frames to `sink`; the exit code of the program, or of the host's stop.
//
// A stop is an exception: the front-end throws HostStop from its frame
// hand-over, inside the retrace the PC is firing, and it unwinds the PC
// and the intro from whatever operation they were in. It is caught here,
// the one place, and both are then destroyed unused: nothing runs on a
// machine that has been stopped.
int run_machine(const RunOptions& options, StandardOutput& console, FrontEnd& sink) {
  platform::SoftwarePc machine({.adapter = options.adapter, .console = [&console](std::string_view bytes) { console.write(bytes); }});
  const platform::DosShell shell = start_run(machine, options, sink);
  Intro intro(machine);
  sink.machine_started(machine, intro);
  try {
    const int exit_code = intro.run();
    // Back at the DOS prompt, which the front-end may go on showing.
    platform::dos_return_to_shell(machine, shell);
    if (sink.program_ended(exit_code)) platform::dos_wait_at_prompt(machine);
    return exit_code;
  } catch (const platform::HostStop& stop) {
    return stop.exit_code;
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

  if (options.inspect && !front_end->shows_picture()) {
    front_end->show_picture(std::make_unique<inspector::Inspection>());
  }
  int exit_code = 0;
  try {
    exit_code = front_end->drive([&] { return run_machine(options, console, *front_end); });
  } catch (const WindowUnavailable& error) {
    std::fprintf(stderr, "unchained: the window failed (%s); run with --headless to go without one\n", error.what());
    front_end->finish();
    return kExitNoDisplay;
  }
  const bool complete = front_end->finish() && front_end->missed_shots().empty();
  name_missed_shots(*front_end);
  return final_exit_code(exit_code, complete);
}

int run_intro(const RunOptions& options) {
  StandardOutput console;
  return run_intro(options, console);
}

}  // namespace unchained::frontends
