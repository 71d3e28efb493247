// The driver's paths: the display test, the no-VGA exit, the fade counts,
// the integrity failure path and the finish.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "content/messages.h"
#include "intro_fixture.h"
#include "platform/bios_data_area.h"

namespace unchained {
namespace {

using testing::IntroRun;

TEST(DisplayTest, AcceptsOnlyVgaClassDisplaysWithTheQuerySupported) {
  for (unsigned code = 0; code <= 0xFF; ++code) {
    const auto display = static_cast<std::uint8_t>(code);
    const bool vga = code >= 0x07 && code != 0xFF;
    EXPECT_EQ(ProgramDriver::display_is_vga({0x1A, display}), vga) << "code " << code;
    EXPECT_FALSE(ProgramDriver::display_is_vga({0x00, display})) << "unsupported query, code " << code;
  }
  EXPECT_FALSE(ProgramDriver::display_is_vga({0x1B, 0x08}));
}

TEST(NoVgaExit, PrintsTheMessageAndLeavesTheMachineAsItWas) {
  IntroRun run(platform::AdapterKind::ega);
  const auto screen_before = run.machine.vga().memory;
  EXPECT_EQ(run.run(), 0);
  const std::string expected(content::NoVgaMessage.begin(), content::NoVgaMessage.end() - 1);
  EXPECT_EQ(run.console, expected);
  EXPECT_EQ(run.console.size(), 58u);
  EXPECT_EQ(run.console.substr(0, 3), "\n\r\r");
  EXPECT_EQ(run.console.substr(run.console.size() - 2), "\n\r");
  EXPECT_TRUE(run.machine.vga().memory == screen_before) << "no mode change, no screen change";
  EXPECT_EQ(run.machine.read_low(platform::bda::kVideoMode), 0x03);
  EXPECT_EQ(run.machine.read_low_word(9 * 4 + 2), platform::kBiosKeyboardRoutine.segment);
  EXPECT_TRUE(run.machine.interrupt_flag());
  EXPECT_EQ(run.sink.frames, 0u) << "ends before the first retrace";
}

TEST(ShowLoop, EscapeReleaseEndsTheShowWithLevelPlusOneExitFrames) {
  struct Case {
    std::uint64_t release_frame;
    std::uint64_t level_reached;
  };
  for (const Case c : {Case{0, 1}, Case{5, 6}, Case{61, 62}, Case{62, 63}, Case{150, 63}}) {
    IntroRun run;
    run.sink.keys = {{c.release_frame, 0x01}, {c.release_frame, 0x81}};
    std::vector<int> levels;
    run.sink.watch = [&](const platform::DisplayFrame&) { levels.push_back(run.intro->state.FadeLevel); };
    ASSERT_EQ(run.run(), 0);
    const std::uint64_t show_frames = c.release_frame + 1;
    const std::uint64_t exit_frames = c.level_reached + 1;
    // Each call waits for one retrace, the first for retrace 0.
    EXPECT_EQ(run.sink.frames, show_frames + exit_frames) << "release at " << c.release_frame;
    EXPECT_EQ(run.intro->state.FadeLevel, 0);
    EXPECT_EQ(*std::max_element(levels.begin(), levels.end()), static_cast<int>(c.level_reached));
  }
}

// The level seen at retrace k is the one left by the draw_frame call that
// waited for retrace k - 1.
TEST(ShowLoop, FadeRisesOnePerFrameAndHoldsAtFull) {
  IntroRun run;
  run.sink.keys = {{100, 0x81}};
  std::map<std::uint64_t, int> levels;
  run.sink.watch = [&](const platform::DisplayFrame& frame) { levels[frame.number()] = run.intro->state.FadeLevel; };
  ASSERT_EQ(run.run(), 0);
  for (std::uint64_t frame = 1; frame <= 63; ++frame) EXPECT_EQ(levels[frame], static_cast<int>(frame));
  for (std::uint64_t frame = 64; frame <= 101; ++frame) EXPECT_EQ(levels[frame], 63);
  // The exit path counts down to 0 and stops there.
  for (std::uint64_t k = 0; k <= 62; ++k) EXPECT_EQ(levels[102 + k], static_cast<int>(62 - k));
  EXPECT_EQ(levels.size(), 165u);
}

TEST(ShowLoop, EscapeReleasedBeforeTheShowEndsItAfterItsFirstFrame) {
  // The release reaches the installed handler before the first frame.
  IntroRun run;
  run.sink.keys = {{0, 0x01}, {0, 0x81}, {0, 0x01}, {0, 0x81}};
  EXPECT_EQ(run.run(), 0);
  EXPECT_EQ(run.sink.frames, 3u) << "one show frame and two exit frames";
}

TEST(Finish, SetsTextModeAndPrintsTheReportWithTheHandlerRestored) {
  IntroRun run;
  run.sink.keys = {{3, 0x81}};
  ASSERT_EQ(run.run(), 0);
  EXPECT_EQ(run.machine.read_low(platform::bda::kVideoMode), 0x03);
  EXPECT_EQ(run.machine.vga().crtc[0x09], 0x4F);
  ASSERT_EQ(run.console.size(), 233u);
  EXPECT_EQ(run.console.substr(0, 2), "la");
  EXPECT_EQ(run.console.substr(7, 8), " ip00167");
  EXPECT_EQ(run.console.find('?'), std::string::npos) << "every field filled";
  const platform::FarPointer vector{run.machine.read_low_word(9 * 4 + 2), run.machine.read_low_word(9 * 4)};
  EXPECT_EQ(vector, platform::kBiosKeyboardRoutine);
}

TEST(IntegrityFailure, ADamagedCopySkipsTheShowAndPrintsTheFailureText) {
  auto damaged = std::make_unique<IntroContent>(built_in_content());
  damaged->BarPositionTable[200] ^= 0x01;
  IntroRun run(platform::AdapterKind::vga, *damaged);
  EXPECT_EQ(run.run(), 0);
  const std::string expected(content::IntegrityFailureText.begin(), content::IntegrityFailureText.end() - 1);
  EXPECT_EQ(run.console, expected);
  EXPECT_EQ(run.machine.read_low(platform::bda::kVideoMode), 0x03);
  EXPECT_EQ(run.intro->state.page_toggle, 0) << "no frame drawn";
  EXPECT_EQ(run.intro->report.report()[2], '0') << "the report is still formatted";
  const platform::FarPointer vector{run.machine.read_low_word(9 * 4 + 2), run.machine.read_low_word(9 * 4)};
  EXPECT_EQ(vector, platform::kBiosKeyboardRoutine);
}

}  // namespace
}  // namespace unchained
