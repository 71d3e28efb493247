#pragma once
// One run of the machine: a fresh PC started into DOS as the options say
// (run_start.h), the program on it handing its display frames to `sink`,
// and DOS's prompt after it for as long as the front-end shows it. Returns
// the exit code of the program, or of the host's stop.
//
// A stop is an exception: the front-end throws HostStop from its frame
// hand-over, inside the retrace the PC is firing, and it unwinds the PC and
// the intro from whatever operation they were in. It is caught here, the
// one place, and both are then destroyed unused: nothing runs on a machine
// that has been stopped.
//
// The run the user watches and the runs that replay it (replay.h) are made
// here alike, so that a replay is the same machine.

#include "frontends/common/frontend.h"
#include "frontends/common/run_options.h"
#include "platform/software_pc.h"

namespace unchained::frontends {

int run_machine(const RunOptions& options, const platform::ConsoleWriter& console, FrontEnd& sink);

}  // namespace unchained::frontends
