// How fast the headless front-end drives the show: display frames per
// second of host time, with the intro's busy waits served by clock jumps.

#include <benchmark/benchmark.h>

#include "control/intro.h"
#include "frontends/headless/headless_frontend.h"
#include "platform/dos.h"

namespace {

using namespace unchained;

// A whole run, loader and squash included, ended by an Escape release at
// display frame `frames` (the loader takes the release at frame 0).
void run_show(std::uint64_t frames) {
  frontends::RunOptions options;
  options.headless = true;
  options.keys = {{0, 0x81}, {frames, 0x81}};
  frontends::HeadlessFrontEnd front_end(options);
  platform::SoftwarePc machine({.console = [](std::string_view) {}});
  platform::start_dos_session(machine, platform::default_dos_screen());
  machine.set_frame_sink(&front_end);
  Intro intro(machine);
  benchmark::DoNotOptimize(intro.run());
}

void BM_HeadlessDisplayFrames(benchmark::State& state) {
  const auto frames = static_cast<std::uint64_t>(state.range(0));
  for (auto _ : state) run_show(frames);
  // Up to the release, then the 64 frames of the fade-out.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(frames + 64));
  state.SetLabel("items = display frames");
}
BENCHMARK(BM_HeadlessDisplayFrames)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
