// What presenting and recording a display frame costs on the host: a
// raster frame (the DAC replayed scan line by scan line, with a palette
// load inside the picture), the window's own scaling without a GPU (in full,
// and the show's usual frame-to-frame change), and the recorder's scaling
// to 1600 x 1200.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "frontends/common/picture_scaler.h"
#include "frontends/common/video_picture.h"
#include "platform/pc_operations.h"

namespace {

using namespace unchained;

// Frame 1 of a patterned mode 13h screen, with a whole palette load (768
// changes) made on line 100 of its picture.
void BM_RenderRasterFrame(benchmark::State& state) {
  platform::SoftwarePc machine;
  platform::PcOperations pc(machine);
  pc.vga_set_mode(0x13);
  for (std::uint32_t o = 0; o < 320u * 200u; ++o)
    pc.planar_write(static_cast<std::uint16_t>(o), static_cast<std::uint8_t>(o * 7));
  platform::DacTimeline changes;
  const platform::Tick load_at = platform::kTicksPerFrame + 100 * platform::kDotsPerLine;
  for (std::uint16_t slot = 0; slot < 768; ++slot) {
    changes.record(load_at + slot * machine.config().io_ticks, slot, machine.vga().dac[slot],
                   static_cast<std::uint8_t>((machine.vga().dac[slot] + 1) & 0x3F));
  }
  const platform::DisplayFrame frame(machine.vga(), 1, &changes);
  platform::RgbImage image;
  for (auto _ : state) {
    frame.render(image);
    benchmark::DoNotOptimize(image.pixels.data());
  }
}
BENCHMARK(BM_RenderRasterFrame)->Unit(benchmark::kMicrosecond);

platform::RgbImage pattern(int width, int height) {
  platform::RgbImage image{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) >> 8;
  return image;
}

void BM_WindowScaleWholeFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const platform::RgbImage frame = pattern(width, height);
  std::vector<std::uint32_t> window(960 * 720);
  frontends::PictureScaler scaler;
  for (auto _ : state) {
    scaler.draw(frame, nullptr, window.data(), 960 * 4, 960, 720);
    benchmark::DoNotOptimize(window.data());
  }
}
// The last: the inspector's picture, made smaller for a window that cannot hold it.
BENCHMARK(BM_WindowScaleWholeFrame)->Args({320, 200})->Args({720, 400})->Args({1520, 964})->Unit(benchmark::kMicrosecond);

void BM_WindowScaleChangedRows(benchmark::State& state) {
  // A quarter of the rows differ from the frame before, as in the show.
  const platform::RgbImage before = pattern(320, 200);
  platform::RgbImage after = before;
  for (int y = 0; y < 200; y += 4)
    for (int x = 0; x < 320; ++x) after.pixels[static_cast<std::size_t>(y) * 320 + x] ^= 1;
  std::vector<std::uint32_t> window(960 * 720);
  frontends::PictureScaler scaler;
  for (auto _ : state) {
    scaler.draw(after, &before, window.data(), 960 * 4, 960, 720);
    benchmark::DoNotOptimize(window.data());
  }
}
BENCHMARK(BM_WindowScaleChangedRows)->Unit(benchmark::kMicrosecond);

// A recording's picture of a frame at the default size: YUV 4:2:0 (H.264,
// VP9) or the pixels as they are (FFV1).
void BM_RecordingPicture(benchmark::State& state) {
  const platform::RgbImage frame = pattern(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const auto pixels = state.range(2) ? frontends::VideoPixels::bgr0 : frontends::VideoPixels::yuv420;
  std::string picture;
  for (auto _ : state) {
    frontends::make_video_picture(frame, frontends::kDefaultVideoSize, pixels, picture);
    benchmark::DoNotOptimize(picture.data());
  }
}
BENCHMARK(BM_RecordingPicture)
    ->Args({320, 200, 0})
    ->Args({720, 400, 0})
    ->Args({320, 200, 1})
    ->Args({720, 400, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
