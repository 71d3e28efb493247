// The program's work timed as on a period machine (--raster): the timing
// marker's blip lands on the scan line where the frame's work ends on that
// machine, a machine too slow for a frame halves the show's rate, and
// without a machine's costs the work of a frame costs only its port
// accesses.

#include <gtest/gtest.h>

#include "image_checks.h"
#include "intro_fixture.h"
#include "marker_scene.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/cost_model.h"
#include "platform/machine_class.h"

namespace unchained {
namespace {

using platform::MachineClass;
using platform::Tick;
using testing::Rgb;

// One show frame's work, from the read of input status 1 that sees the
// retrace end up to the timing marker's write of blue, counted from what
// draw_frame does:
//   the read that sees the retrace end            1 port access
//   load_dac: the index, 768 components           769 port accesses, 1 step
//   set_display_start: two CRTC registers         4 port accesses, 1 step
//   scroll_step: a map mask per plane             8 port accesses, 4 steps
//     4 planes x 16 rows x 50 bytes               3,200 writes, 3,200 steps
//   draw_reflection: write mode 1, map mask,      6 port accesses, 3 steps
//     write mode 0; 44 rows x 80 latched copies   3,520 reads and writes, 7,040 steps
//   mark_frame_time: disable_interrupts           1 step
//     set_dac_entry: index, red, green            3 port accesses, 1 step
constexpr Tick kPortAccesses = 1 + 769 + 4 + 8 + 6 + 3;
constexpr Tick kReads = 3520;
constexpr Tick kWrites = 3200 + 3520;
constexpr Tick kSteps = 1 + 1 + 4 + 3200 + 3 + 7040 + 1 + 1;
static_assert(kPortAccesses == 791 && kSteps == 10251);

// The retrace ends at line 414; the picture begins with line 0 of the next
// frame period, 35 lines of 800 dots later.
constexpr Tick kRetraceEndToPicture = 35 * 800;

struct Blip {
  std::optional<MachineClass> machine;  // none: the PC's plain costs
  Tick work;                            // the ticks above at the class's figures
  int frames_later;                     // past the picture that follows the retrace
  int line;
  int first_pixel;  // of the 320 across
  int end_pixel;    // one past the last
};

// The blip lasts from the write of blue to the write of black: that port
// access, the step and the read of wait_display_active (the display is
// active), its port access, and set_dac_entry's step and index, red and
// green: five port accesses and two steps. Pixel x is drawn at dots 2x and
// 2x + 1.
// clang-format off
const std::vector<Blip> kBlips = {
    // 791 x 24 + 10,240 x 24 + 10,251 x 2 = 285,246; less 28,000: line 321, dot 446;
    // black again at dot 446 + 5 x 24 + 2 x 2 = 570.
    {MachineClass::i486dx2_66, 285'246, 0, 321, 223, 285},
    // 791 x 8 + 3,520 x 7 + 6,720 x 3 + 10,251 x 1 = 61,379; less 28,000: line 41, dot 579;
    // black again at dot 579 + 5 x 8 + 2 x 1 = 621.
    {MachineClass::pentium_90, 61'379, 0, 41, 290, 311},
    // 791 x 36 + 10,240 x 25 + 10,251 x 16 = 448,492, more than a frame (359,200): less 28,000
    // and a frame, line 76 of the next picture, dot 492; black again past the line's end.
    {MachineClass::i386sx_16, 448'492, 1, 76, 246, 320},
    // Plain costs, port accesses only: 791 x 25 = 19,775, in the blank before the picture; the
    // marker's wait ends at the picture's first dot, black again 4 x 25 dots later.
    {std::nullopt, 19'775, 0, 0, 0, 50},
};
// clang-format on

TEST(CostModel, TheFiguresOfEachClassGiveTheWorkOfAShowFrameCountedByHand) {
  for (const Blip& blip : kBlips) {
    const platform::WorkCosts costs = blip.machine ? platform::machine_class_info(*blip.machine).costs
                                                   : platform::WorkCosts{platform::PcConfig{}.io_ticks, 0, 0, 0};
    const Tick work = kPortAccesses * costs.port_access + kReads * costs.memory_read + kWrites * costs.memory_write +
                      kSteps * costs.routine_step;
    EXPECT_EQ(work, blip.work);
    const Tick picture = kRetraceEndToPicture + static_cast<Tick>(blip.frames_later) * platform::kTicksPerFrame;
    if (work < picture) {
      // Done in the blank: the marker's wait holds the blip to the picture's first dot.
      EXPECT_EQ(blip.line, 0);
      EXPECT_EQ(blip.first_pixel, 0);
      continue;
    }
    EXPECT_EQ((work - picture) / 800, static_cast<Tick>(blip.line));
    EXPECT_EQ(((work - picture) % 800 + 1) / 2, static_cast<Tick>(blip.first_pixel));
  }
}

// The show's frames on a picture cleared to colour 0, which shows the
// marker wherever the beam meets it.
TEST(CostModel, TheMarkersBlipLandsOnTheScanLineWhereTheFramesWorkEnds) {
  constexpr Rgb kMarkerBlue = {0, 0, platform::widen_dac(50)};
  for (const Blip& blip : kBlips) {
    const auto name = blip.machine ? platform::machine_class_info(*blip.machine).name : "plain costs";
    testing::MarkerScene scene(blip.machine);
    const testing::ShownFrame shown = scene.frame_after(3);
    ASSERT_EQ(shown.image.height, 400);
    int blue = 0;
    for (int line = 0; line < 400; ++line) {
      for (int x = 0; x < 320; ++x) {
        if (shown.index(x, line) != 0) continue;
        const bool marked = line == blip.line && x >= blip.first_pixel && x < blip.end_pixel;
        const Rgb expected = marked ? kMarkerBlue : Rgb{0, 0, 0};
        ASSERT_EQ(testing::pixel(shown.image, x, line), expected) << name << ": line " << line << " x " << x;
        blue += marked;
      }
    }
    EXPECT_GT(blue, 0) << name << ": no colour-0 pixel under the blip";
  }
}

// The program's rate on each class: a step of the scroller per display
// frame, or one every other frame where a frame's work outlasts a frame.
TEST(CostModel, AMachineTooSlowForAFrameHalvesTheShowsRate) {
  const std::vector<std::pair<MachineClass, int>> classes = {
      {MachineClass::pentium_90, 1}, {MachineClass::i486dx2_66, 1}, {MachineClass::i386sx_16, 2}};
  for (const auto& [machine, frames_per_step] : classes) {
    testing::IntroRun run;
    run.machine.set_work_costs(platform::machine_class_info(machine).costs);
    run.machine.set_raster(true);
    run.release_loader();
    std::vector<std::uint16_t> positions;  // ScrollPosition at each display frame of the show
    run.sink.watch = [&](const platform::DisplayFrame&, platform::KeyboardLine& line) {
      if (run.machine.read_low(0x449) != 0x13) return;
      positions.push_back(run.intro->state.ScrollPosition);
      if (positions.size() == 300) line.send(0x81);  // Escape released: the fade-out, the end
    };
    EXPECT_EQ(run.run(), 0);
    ASSERT_GE(positions.size(), 300u);

    // Past the first calls, each position stays on show for the same count of frames.
    std::map<std::uint16_t, int> frames_at;
    for (std::size_t i = 20; i < 280; ++i) ++frames_at[positions[i]];
    frames_at.erase(frames_at.begin());
    frames_at.erase(std::prev(frames_at.end()));
    for (const auto& [position, frames] : frames_at)
      EXPECT_EQ(frames, frames_per_step) << platform::machine_class_info(machine).name << ", position " << position;
  }
}

TEST(CostModel, MachineClassesAreNamedAsTheOptionTakesThem) {
  EXPECT_EQ(platform::machine_class_names(), "386sx-16|486dx2-66|pentium-90");
  for (const auto& machine : platform::kMachineClasses)
    EXPECT_EQ(platform::machine_class_named(machine.name), machine.id) << machine.name;
  EXPECT_EQ(platform::machine_class_named("486"), std::nullopt);
  EXPECT_EQ(platform::kDefaultMachineClass, MachineClass::i486dx2_66);
}

}  // namespace
}  // namespace unchained
