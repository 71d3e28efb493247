// What the terminal front-end's drawing costs the host, with no terminal:
// each display frame of a whole run (the loader, the squash, the show and
// its fade-out) turned into the cells of a terminal and painted as the
// bytes that would be written, pictures in half blocks or (Kitty) sent
// whole as PNGs. Reports the host time a frame takes on top of the run
// itself, the bytes a frame costs, and for the show's frames what they
// would take of a link at 70.086 frames a second.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "control/intro.h"
#include "frontends/common/frontend.h"
#include "frontends/terminal/terminal_canvas.h"
#include "frontends/terminal/terminal_fit.h"
#include "frontends/terminal/terminal_kitty.h"
#include "frontends/terminal/terminal_painter.h"
#include "platform/dos.h"

namespace {

using namespace unchained;
using Clock = std::chrono::steady_clock;

class PaintingFrontEnd final : public frontends::FrontEnd {
 public:
  // With `pictures`, pictures go whole through the kitty graphics protocol,
  // over cells of 8 x 20 pixels; else in half blocks.
  PaintingFrontEnd(const frontends::RunOptions& options, int columns, int rows, bool pictures)
      : FrontEnd(options), grid_(columns, rows), pictures_(pictures) {}

  double seconds = 0;
  double draw_seconds = 0;
  std::uint64_t bytes = 0;
  std::uint64_t frames = 0;
  std::uint64_t show_bytes = 0;  // over the graphics frames alone
  std::uint64_t show_frames = 0;

 protected:
  void present(const platform::DisplayFrame& frame, platform::KeyboardLine&) override {
    const auto start = Clock::now();
    const bool text = canvas_.draw(
        frame, [&]() -> const platform::RgbImage& { return pixels(frame); }, grid_, !pictures_);
    const auto drawn = Clock::now();
    draw_seconds += std::chrono::duration<double>(drawn - start).count();
    output_.clear();
    painter_.paint(grid_, output_);
    if (pictures_ && !text) {
      shown_.show(pixels(frame), frontends::fit_picture_cells(grid_.columns(), grid_.rows(), 8, 20), output_);
    } else if (pictures_) {
      shown_.hide(output_);
    }
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    bytes += output_.size();
    ++frames;
    if (frame.is_graphics()) {
      show_bytes += output_.size();
      ++show_frames;
    }
  }

 private:
  frontends::TerminalCanvas canvas_;
  frontends::TerminalPainter painter_;
  frontends::KittyPictures shown_;
  frontends::CellGrid grid_;
  bool pictures_;
  std::string output_;
};

// The show starts at frame 300 and is ended at frame 1000.
void run_frames(benchmark::State& state, bool pictures) {
  const int columns = static_cast<int>(state.range(0));
  const int rows = static_cast<int>(state.range(1));
  double seconds = 0;
  double draw_seconds = 0;
  std::uint64_t bytes = 0;
  std::uint64_t frames = 0;
  std::uint64_t show_bytes = 0;
  std::uint64_t show_frames = 0;
  for (auto _ : state) {
    frontends::RunOptions options;
    options.keys = {{300, 0x01}, {302, 0x81}, {1000, 0x01}, {1002, 0x81}};
    PaintingFrontEnd front_end(options, columns, rows, pictures);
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
    show_bytes += front_end.show_bytes;
    show_frames += front_end.show_frames;
  }
  const auto n = static_cast<double>(frames);
  state.counters["us_per_frame"] = 1e6 * seconds / n;
  state.counters["draw_us_per_frame"] = 1e6 * draw_seconds / n;
  state.counters["bytes_per_frame"] = static_cast<double>(bytes) / n;
  // The show's frames, and what all of them at 70.086 a second would take.
  const double show_per_frame = static_cast<double>(show_bytes) / static_cast<double>(show_frames);
  state.counters["show_bytes_per_frame"] = show_per_frame;
  state.counters["show_Mbit_per_s"] = show_per_frame * 8 * platform::kFramesPerSecond / 1e6;
  // Host time as a share of one core at the display's 70.086 frames a second.
  state.counters["core_percent"] = 100.0 * seconds / n * platform::kFramesPerSecond;
}

void BM_TerminalFrames(benchmark::State& state) { run_frames(state, false); }
BENCHMARK(BM_TerminalFrames)
    ->Args({160, 50})
    ->Args({80, 24})
    ->Args({240, 67})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Pictures whole: the terminal's size matters only for the text frames.
void BM_TerminalKittyFrames(benchmark::State& state) { run_frames(state, true); }
BENCHMARK(BM_TerminalKittyFrames)->Args({160, 50})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
