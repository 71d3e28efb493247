// How fast the headless front-end drives the show: display frames per
// second of host time, with the intro's busy waits served by clock jumps;
// and the loader's morph of the start screen alone, the part of a whole
// run that grows with the text screen's rows.

#include <benchmark/benchmark.h>

#include "control/intro.h"
#include "frontends/headless/headless_frontend.h"
#include "loader/loader_screen.h"
#include "platform/dos.h"

namespace {

using namespace unchained;

// A whole run on a DOS screen of `rows` rows, loader and squash included,
// ended by an Escape release at display frame `frames` (the loader takes
// the release at frame 0).
void run_show(std::uint64_t frames, unsigned rows) {
  frontends::RunOptions options;
  options.headless = true;
  options.keys = {{0, 0x81}, {frames, 0x81}};
  frontends::HeadlessFrontEnd front_end(options);
  platform::SoftwarePc machine({.console = [](std::string_view) {}});
  platform::start_dos_session(machine, platform::default_dos_screen(), rows);
  machine.set_frame_sink(&front_end);
  Intro intro(machine);
  benchmark::DoNotOptimize(intro.run());
}

void BM_HeadlessDisplayFrames(benchmark::State& state) {
  const auto frames = static_cast<std::uint64_t>(state.range(0));
  const auto rows = static_cast<unsigned>(state.range(1));
  for (auto _ : state) run_show(frames, rows);
  // Up to the release, then the 64 frames of the fade-out.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(frames + 64));
  state.SetLabel("items = display frames");
}
BENCHMARK(BM_HeadlessDisplayFrames)
    ->ArgNames({"frames", "rows"})
    ->Args({2000, 25})
    ->Args({2000, 50})
    ->Unit(benchmark::kMillisecond);

// The morph of the default start screen into the loader image, as the
// loader does it at the start of a whole run on a screen of `rows` rows.
void BM_LoaderMorph(benchmark::State& state) {
  const auto rows = static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    platform::SoftwarePc machine({.console = [](std::string_view) {}});
    platform::start_dos_session(machine, platform::default_dos_screen(), rows);
    Intro intro(machine);
    platform::PcOperations& pc = intro.pc;
    const std::uint16_t regen = pc.bios_regen_bytes();
    intro.loader.build_target(static_cast<std::uint8_t>(pc.bios_text_rows() + 1), regen);
    state.ResumeTiming();
    benchmark::DoNotOptimize(intro.loader.morph(regen));
  }
}
BENCHMARK(BM_LoaderMorph)->ArgName("rows")->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
