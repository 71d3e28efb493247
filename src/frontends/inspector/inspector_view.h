#pragma once
// The inspector's picture of one display frame: the display at 4:3 with
// every panel round it. What it shows is taken in two steps: captured
// during the frame's hand-over, when nothing in the machine moves, from the
// views the software PC and the intro export (platform/machine_view.h,
// control/intro_view.h); then composed, as often as asked (the window
// composes a paused frame again as the pointer moves), from the capture
// alone, which outlives the machine it came from (a replayed frame's).

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "control/intro_view.h"
#include "frontends/inspector/panels.h"
#include "platform/keyboard_view.h"
#include "platform/machine_view.h"
#include "platform/raster_view.h"
#include "platform/vga/dac_view.h"
#include "platform/vga/display_frame.h"
#include "platform/vga/plane_view.h"
#include "platform/vga/register_view.h"
#include "platform/vga/rgb_image.h"
#include "shared/key_state_table.h"
#include "shared/show_state.h"

namespace unchained::frontends::inspector {

struct InspectorCapture {
  std::uint64_t frame = 0;
  platform::Tick time = 0;
  bool graphics = false;
  platform::RgbImage display;  // the frame's pixels
  std::optional<platform::PlaneView> planes;
  platform::DacView dac{};
  std::vector<platform::RegisterRow> registers;
  platform::KeyboardView keyboard;
  platform::RasterView raster;
  bool has_intro = false;  // none before the program is loaded
  ShowState state;
  KeyStateTable keys{};
};

void capture_inspection(const platform::DisplayFrame& frame, const platform::RgbImage& display,
                        const platform::MachineView& machine, const IntroView* intro, InspectorCapture& out);

// What the pictures composed lately show of their larger panels, by the
// storage they were drawn into, so that a picture drawn again into the same
// storage (the window passes a few between its threads) draws only the DAC
// swatches and register rows that differ. Only for storage nothing else
// has drawn into since.
class PictureMemo {
 public:
  struct Drawn {
    const std::uint32_t* storage = nullptr;
    std::vector<platform::RegisterRow> registers;
    DrawnDac dac{};
    bool glyph_sheet = false;
  };
  // What `image` shows, if it was composed here last; forgets the oldest.
  Drawn* find(const platform::RgbImage& image);
  Drawn& remember(const platform::RgbImage& image);

 private:
  static constexpr std::size_t kKept = 4;
  std::vector<Drawn> drawn_;
};

// Replaces `out` with the picture (layout.h gives its size and places):
// with `hovered_dac`, that entry's index and components under the grid;
// `status` (the window's time control) on the title line.
void compose_inspector(const InspectorCapture& capture, std::optional<unsigned> hovered_dac, std::string_view status,
                       platform::RgbImage& out, PictureMemo* memo = nullptr);

}  // namespace unchained::frontends::inspector
