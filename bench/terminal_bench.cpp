// What the terminal front-end's drawing costs the host, with no terminal:
// each display frame of a whole run (the loader, the squash, the show and
// its fade-out) turned into the cells of a 160x50 terminal and painted as
// the bytes that would be written. Reports the host time a frame takes on
// top of the run itself, and the bytes a frame costs.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "control/intro.h"
#include "frontends/common/frontend.h"
#include "frontends/terminal/terminal_canvas.h"
#include "frontends/terminal/terminal_painter.h"
#include "platform/dos.h"

namespace {

using namespace unchained;
using Clock = std::chrono::steady_clock;

class PaintingFrontEnd final : public frontends::FrontEnd {
 public:
  PaintingFrontEnd(const frontends::RunOptions& options, int columns, int rows)
      : FrontEnd(options), grid_(columns, rows) {}

  double seconds = 0;
  double draw_seconds = 0;
  std::uint64_t bytes = 0;
  std::uint64_t frames = 0;

 protected:
  void present(const platform::DisplayFrame& frame, platform::KeyboardLine&) override {
    const auto start = Clock::now();
    canvas_.draw(
        frame, [&]() -> const platform::RgbImage& { return pixels(frame); }, grid_);
    const auto drawn = Clock::now();
    draw_seconds += std::chrono::duration<double>(drawn - start).count();
    output_.clear();
    painter_.paint(grid_, output_);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    bytes += output_.size();
    ++frames;
  }

 private:
  frontends::TerminalCanvas canvas_;
  frontends::TerminalPainter painter_;
  frontends::CellGrid grid_;
  std::string output_;
};

// The show starts at frame 300 and is ended at frame 1000.
void BM_TerminalFrames(benchmark::State& state) {
  const int columns = static_cast<int>(state.range(0));
  const int rows = static_cast<int>(state.range(1));
  double seconds = 0;
  double draw_seconds = 0;
  std::uint64_t bytes = 0;
  std::uint64_t frames = 0;
  for (auto _ : state) {
    frontends::RunOptions options;
    options.keys = {{300, 0x01}, {302, 0x81}, {1000, 0x01}, {1002, 0x81}};
    PaintingFrontEnd front_end(options, columns, rows);
    platform::SoftwarePc machine({.console = [](std::string_view) {}});
    platform::start_dos_session(machine, platform::default_dos_screen());
    machine.set_frame_sink(&front_end);
    machine.advance_to(platform::retrace_start(0) - 1);
    Intro intro(machine);
    benchmark::DoNotOptimize(intro.run());
    seconds += front_end.seconds;
    draw_seconds += front_end.draw_seconds;
    bytes += front_end.bytes;
    frames += front_end.frames;
  }
  const auto n = static_cast<double>(frames);
  state.counters["us_per_frame"] = 1e6 * seconds / n;
  state.counters["draw_us_per_frame"] = 1e6 * draw_seconds / n;
  state.counters["bytes_per_frame"] = static_cast<double>(bytes) / n;
  // Host time as a share of one core at the display's 70.086 frames a second.
  state.counters["core_percent"] = 100.0 * seconds / n * platform::kFramesPerSecond;
}
BENCHMARK(BM_TerminalFrames)
    ->Args({160, 50})
    ->Args({80, 24})
    ->Args({240, 67})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
