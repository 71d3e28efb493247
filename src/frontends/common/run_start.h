#pragma once
// How every run starts, whichever front-end shows it: DOS powered up on
// the machine with the screen and rows the options name, the raster as
// asked (its work timed as on the options' period machine), the display
// frames going to `sink`, and DOS at its prompt until a tick before the
// first retrace, where the program starts. So display frame 0 shows the
// screen it was started from, and key bytes of frame 0 already find the
// program running. The shell is what DOS shows again when the program has
// ended (dos_return_to_shell).

#include "frontends/common/run_options.h"
#include "platform/dos.h"
#include "platform/frame_sink.h"
#include "platform/software_pc.h"

namespace unchained::frontends {

platform::DosShell start_run(platform::SoftwarePc& machine, const RunOptions& options, platform::FrameSink& sink);

}  // namespace unchained::frontends
