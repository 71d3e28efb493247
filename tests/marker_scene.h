#pragma once
// The show's frames, timed as on a period machine, on a picture cleared to
// colour 0 once the scene is prepared: what remains is what the show draws
// in every frame, the scroller's window and the reflection. The timing
// marker recolours colour 0 only, which the show's own picture keeps on its
// bottom row alone; here it shows wherever the beam meets the cleared
// picture.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/machine_class.h"
#include "platform/vga/display_frame.h"
#include "show_fixture.h"

namespace unchained::testing {

// A raster frame and the DAC index of each of its 320 x 200 pixels.
struct ShownFrame {
  platform::RgbImage image;
  std::vector<std::uint8_t> indices;
  std::uint8_t index(int x, int line) const { return indices[static_cast<std::size_t>(line / 2) * 320 + x]; }
};

class MarkerScene final : public platform::FrameSink {
 public:
  // Without a machine, the PC's plain costs.
  explicit MarkerScene(std::optional<platform::MachineClass> machine) {
    bench_.intro->scene.prepare_scene();
    for (auto& bytes : bench_.machine.vga().memory) bytes.fill(0);
    if (machine) bench_.machine.set_work_costs(platform::machine_class_info(*machine).costs);
    bench_.machine.set_raster(true);
    bench_.machine.set_frame_sink(this);
  }

  ShowState& state() { return bench_.state(); }

  // The frame that shows the timing marker of the last of `calls` calls of
  // draw_frame.
  ShownFrame frame_after(int calls) {
    for (int n = 0; n < calls; ++n) bench_.intro->frames.draw_frame();
    // The first retrace still to come: the blip is in its picture.
    const std::uint64_t shown = bench_.machine.frames_displayed();
    while (!frames_.count(shown)) bench_.intro->frames.draw_frame();
    return frames_.at(shown);
  }

  void on_display_frame(const platform::DisplayFrame& frame, platform::KeyboardLine&) override {
    ShownFrame& kept = frames_[frame.number()];
    frame.render(kept.image);
    // The page drawn next overwrites this one: its indices are taken now.
    const auto& vga = bench_.machine.vga();
    for (unsigned y = 0; y < 200; ++y)
      for (unsigned x = 0; x < 320; ++x)
        kept.indices.push_back(vga.plane(x % 4, vga.latched_display_start() + 80 * y + x / 4));
  }

 private:
  ShowBench bench_;
  std::map<std::uint64_t, ShownFrame> frames_;
};

}  // namespace unchained::testing
