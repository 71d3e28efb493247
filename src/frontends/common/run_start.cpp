/*
 * Puts a machine through its start in a fixed order: the session first, then raster mode, costs
 * and sink, all before advance_to runs it.
 */
#include "frontends/common/run_start.h"

#include "platform/machine_class.h"

namespace unchained::frontends {

platform::DosShell start_run(platform::SoftwarePc& machine, const RunOptions& options, platform::FrameSink& sink) {
  const platform::DosShell shell = platform::start_dos_session(
      machine, options.screen ? *options.screen : platform::default_dos_screen(), options.text_rows);
  machine.set_raster(options.raster);
  // Without raster, options.machine changes nothing here.
  if (options.raster) machine.set_work_costs(platform::machine_class_info(options.machine).costs);
  machine.set_frame_sink(&sink);
  machine.advance_to(platform::retrace_start(0) - 1);
  return shell;
}

}  // namespace unchained::frontends
