// The inspector's host cost (--inspect): capturing what it shows of a show
// frame at the hand-over, composing its picture into the picture it was
// composed into before (as the window does, redrawing what changed) or
// afresh, and stepping back by replay: a fresh machine run headless from
// the start to frame N.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "control/intro.h"
#include "frontends/common/replay.h"
#include "frontends/common/run_start.h"
#include "frontends/inspector/inspector_view.h"

namespace {

using namespace unchained;

// Frames 599 and 600 of a scripted run, captured.
struct CapturedShow {
  CapturedShow() {
    struct Sink final : platform::FrameSink {
      CapturedShow* show = nullptr;
      platform::SoftwarePc* machine = nullptr;
      const Intro* intro = nullptr;
      void on_display_frame(const platform::DisplayFrame& frame, platform::KeyboardLine& line) override {
        if (frame.number() == 0) line.send(0x81);
        if (frame.number() < 599) return;
        platform::RgbImage display;
        frame.render(display);
        const IntroView view = intro->view();
        frontends::inspector::capture_inspection(frame, display, platform::MachineView(*machine), &view,
                                                 show->frames[frame.number() - 599]);
        if (frame.number() == 600) throw platform::HostStop{0};
      }
    } sink;
    platform::SoftwarePc machine;
    sink.show = this;
    sink.machine = &machine;
    frontends::start_run(machine, frontends::RunOptions{}, sink);
    machine.set_watched(true);
    Intro intro(machine);
    sink.intro = &intro;
    try {
      intro.run();
    } catch (const platform::HostStop&) {
    }
  }
  frontends::inspector::InspectorCapture frames[2];
};

void BM_InspectorCapture(benchmark::State& state) {
  struct Sink final : platform::FrameSink {
    void on_display_frame(const platform::DisplayFrame&, platform::KeyboardLine&) override {}
  } sink;
  platform::SoftwarePc machine;
  frontends::start_run(machine, frontends::RunOptions{}, sink);
  machine.set_watched(true);
  Intro intro(machine);
  const platform::DisplayFrame frame(machine.vga(), 0);
  platform::RgbImage display;
  frame.render(display);
  frontends::inspector::InspectorCapture capture;
  const IntroView view = intro.view();
  for (auto _ : state) {
    frontends::inspector::capture_inspection(frame, display, platform::MachineView(machine), &view, capture);
    benchmark::DoNotOptimize(capture.registers.data());
  }
}
BENCHMARK(BM_InspectorCapture);

// Two frames in turn into three pictures, as the window's threads pass them.
void BM_InspectorComposeAgain(benchmark::State& state) {
  const CapturedShow show;
  frontends::inspector::PictureMemo memo;
  platform::RgbImage pictures[3];
  std::size_t n = 0;
  for (auto _ : state) {
    frontends::inspector::compose_inspector(show.frames[n % 2], std::nullopt, "P pause", pictures[n % 3], &memo);
    ++n;
  }
}
BENCHMARK(BM_InspectorComposeAgain);

void BM_InspectorComposeAfresh(benchmark::State& state) {
  const CapturedShow show;
  for (auto _ : state) {
    platform::RgbImage picture;
    frontends::inspector::compose_inspector(show.frames[0], std::nullopt, "", picture);
    benchmark::DoNotOptimize(picture.pixels.data());
  }
}
BENCHMARK(BM_InspectorComposeAfresh);

void BM_ReplayToFrame(benchmark::State& state) {
  frontends::RunOptions options;
  options.headless = true;
  options.keys = {{0, 0x81}};
  const auto frame = static_cast<std::uint64_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(frontends::replay_frame(options, options.keys, frame));
}
BENCHMARK(BM_ReplayToFrame)->Arg(600)->Arg(6000)->Unit(benchmark::kMillisecond);

}  // namespace
