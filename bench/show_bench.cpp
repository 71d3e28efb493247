// The show's per-frame host cost: one draw_frame on the software PC (its
// retrace wait included), and turning a display frame into RGB pixels
// (a text frame also with its decoding).

#include <benchmark/benchmark.h>

#include <memory>

#include "control/intro.h"
#include "platform/vga/display_frame.h"

namespace {

using namespace unchained;

struct PreparedShow {
  PreparedShow() : intro(std::make_unique<Intro>(machine)) {
    intro->scene.prepare_scene();
    intro->state.FadeLevel = 63;
    for (int n = 0; n < 300; ++n) intro->frames.draw_frame();  // text in the window, ripple running
  }
  platform::SoftwarePc machine;
  std::unique_ptr<Intro> intro;
};

void BM_DrawFrame(benchmark::State& state) {
  PreparedShow show;
  for (auto _ : state) show.intro->frames.draw_frame();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawFrame);

void BM_RenderGraphicsFrame(benchmark::State& state) {
  PreparedShow show;
  platform::RgbImage image;
  const platform::DisplayFrame frame(show.machine.vga(), show.machine.frames_displayed());
  for (auto _ : state) {
    frame.render(image);
    benchmark::DoNotOptimize(image.pixels.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(image.pixels.size()));
}
BENCHMARK(BM_RenderGraphicsFrame);

void BM_RenderTextFrame(benchmark::State& state) {
  platform::SoftwarePc machine;
  platform::bios_set_mode(machine, 0x03);
  platform::RgbImage image;
  const platform::DisplayFrame frame(machine.vga(), 0);
  for (auto _ : state) {
    frame.render(image);
    benchmark::DoNotOptimize(image.pixels.data());
  }
}
BENCHMARK(BM_RenderTextFrame);

// A text frame as a front-end meets it: the screen decoded from the
// adapter (cells, colours, the glyphs in plane 2), then drawn.
void BM_RenderTextFrameDecoded(benchmark::State& state) {
  platform::SoftwarePc machine;
  platform::bios_set_mode(machine, 0x03);
  platform::RgbImage image;
  for (auto _ : state) {
    const platform::DisplayFrame frame(machine.vga(), 0);
    frame.render(image);
    benchmark::DoNotOptimize(image.pixels.data());
  }
}
BENCHMARK(BM_RenderTextFrameDecoded);

}  // namespace
