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

// Each row hands display_is_vga a status and a display code, as BIOS video function 1Ah returns
// them in AL and BL. A row passes only with status 1Ah and a code from 07h to FEh.
TEST(DisplayTest, AcceptsOnlyVgaClassDisplaysWithTheQuerySupported) {
  struct Case {
    std::uint8_t status, display;
    bool accepted;
    const char* what;
  };
  // The rows sit on both sides of each limit: 06h and 07h, FEh and FFh, and 1Ah and 1Bh for the
  // status. 80h and FEh would be refused if the code were compared as a signed byte.
  const Case cases[] = {
      {0x1A, 0x00, false, "no display"},
      {0x1A, 0x01, false, "MDA"},
      {0x1A, 0x02, false, "CGA"},
      {0x1A, 0x04, false, "EGA, colour"},
      {0x1A, 0x05, false, "EGA, monochrome"},
      {0x1A, 0x06, false, "PGA"},
      {0x1A, 0x07, true, "VGA, monochrome analog"},
      {0x1A, 0x08, true, "VGA, colour analog"},
      {0x1A, 0x0C, true, "MCGA, colour analog"},
      {0x1A, 0x80, true, "a code above the known ones, signed negative"},
      {0x1A, 0xFE, true, "the last code below FFh"},
      {0x1A, 0xFF, false, "unrecognised display"},
      {0x00, 0x08, false, "the query unsupported"},
      {0x12, 0x08, false, "another function's status"},
      {0x1B, 0x08, false, "one off the supported status"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgramDriver::display_is_vga({c.status, c.display}), c.accepted) << c.what;
}

TEST(NoVgaExit, PrintsTheMessageAndLeavesTheScreenAsItWasWithTheMessageAdded) {
  IntroRun run(platform::AdapterKind::ega);
  // A copy, not a reference: the run writes to this same memory.
  const auto screen_before = run.machine.vga().memory;
  EXPECT_EQ(run.run(), 0);
  // The prompt rows stay; the message follows the cursor (row 4, column 0).
  const auto& memory = run.machine.vga().memory;
  // A row takes 160 offsets, two for each of its 80 cells, so this compares rows 0 to 4, the
  // cursor's row included.
  EXPECT_TRUE(std::equal(memory.begin(), memory.begin() + 5 * 160, screen_before.begin()));
  std::string row5;
  // The character codes are in plane 0 at every second offset; 38 is the length of the message's
  // visible text.
  for (unsigned c = 0; c < 38; ++c) row5 += static_cast<char>(memory[5 * 160 + 2 * c][0]);
  EXPECT_EQ(row5, "SORRY! WHY ARE YOU HIDDING YOUR VGA???");
  // The last byte of NoVgaMessage is not printed, so it is left out of the expected text.
  const std::string expected(content::NoVgaMessage.begin(), content::NoVgaMessage.end() - 1);
  EXPECT_EQ(run.console, expected);
  EXPECT_EQ(run.console.size(), 58u);
  EXPECT_EQ(run.console.substr(0, 3), "\n\r\r");
  EXPECT_EQ(run.console.substr(run.console.size() - 2), "\n\r");
  EXPECT_EQ(run.machine.read_low(platform::bda::kVideoMode), 0x03);
  // Interrupt 9, the keyboard's, has its vector at 9 * 4: the offset word first, the segment word
  // 2 bytes on.
  EXPECT_EQ(run.machine.read_low_word(9 * 4 + 2), platform::kBiosKeyboardRoutine.segment);
  EXPECT_TRUE(run.machine.interrupt_flag());
  EXPECT_EQ(run.sink.frames, 0u) << "ends before the first retrace";
}

// The show's frames are counted by ScrollPosition: one per draw_frame call,
// in the show and in the exit path alike.
TEST(ShowLoop, EscapeReleaseEndsTheShowWithLevelPlusOneExitFrames) {
  struct Case {
    std::uint16_t release_after;  // draw_frame calls done when the release comes
    unsigned level_reached;
  };
  // The fade level stops at 63, so the cases lie on both sides of that limit. A release after 5
  // calls gives 6 show frames, level 6 and 7 exit frames, 13 in all; after 150 it gives 151 and
  // 64, 215 in all.
  for (const Case c : {Case{0, 1}, Case{5, 6}, Case{61, 62}, Case{62, 63}, Case{150, 63}}) {
    IntroRun run;
    run.release_loader();
    run.send_in_show(c.release_after, 0x81);
    ASSERT_EQ(run.run(), 0);
    // The frame during which the release comes is still finished, hence the one added.
    const unsigned show_frames = c.release_after + 1u;
    const unsigned exit_frames = c.level_reached + 1u;
    EXPECT_EQ(run.intro->state.ScrollPosition, show_frames + exit_frames) << "release after " << c.release_after;
    EXPECT_EQ(run.intro->state.FadeLevel, 0);
  }
}

TEST(ShowLoop, FadeRisesOnePerFrameHoldsAtFullAndFallsToZero) {
  IntroRun run;
  run.release_loader();
  std::map<unsigned, int> levels;  // by draw_frame calls done
  bool released = false;
  run.sink.watch = [&](const platform::DisplayFrame&, platform::KeyboardLine& line) {
    // Frames shown outside mode 13h, before and after the show, are not recorded.
    if (run.machine.read_low(0x449) != 0x13) return;
    const unsigned calls = run.intro->state.ScrollPosition;
    levels[calls] = run.intro->state.FadeLevel;
    // The flag keeps the release to a single byte even if more than one display frame sees the
    // count at 100.
    if (calls == 100 && !released) {
      line.send(0x81);
      released = true;
    }
  };
  ASSERT_EQ(run.run(), 0);
  for (unsigned call = 0; call <= 63; ++call) EXPECT_EQ(levels[call], static_cast<int>(call));
  for (unsigned call = 64; call <= 101; ++call) EXPECT_EQ(levels[call], 63);
  // Call 101 is the last show frame, at level 63. The first exit frame, call 102, brings it to 62,
  // and call 164 to 0.
  for (unsigned k = 0; k <= 62; ++k) EXPECT_EQ(levels[102 + k], static_cast<int>(62 - k));
  EXPECT_EQ(run.intro->state.ScrollPosition, 165) << "101 show frames and 64 exit frames";
}

TEST(ShowLoop, EscapeReleasedTwiceAtTheStartEndsTheShowAfterItsFirstFrame) {
  // The loader takes the first release; the second reaches the installed
  // handler during the squash and ends the show after its first frame.
  IntroRun run;
  // 01h is Escape's press and 81h its release, the same code with bit 7 set; all four bytes are
  // due at frame 0.
  run.sink.keys = {{0, 0x01}, {0, 0x81}, {0, 0x01}, {0, 0x81}};
  EXPECT_EQ(run.run(), 0);
  EXPECT_EQ(run.intro->state.ScrollPosition, 3) << "one show frame and two exit frames";
  // The five digits after "la" agree with the ScrollPosition of 3.
  EXPECT_EQ(run.console.substr(0, 7), "la00003");
}

TEST(Finish, SetsTextModeAndPrintsTheReportWithTheHandlerRestored) {
  IntroRun run;
  run.release_loader();
  run.send_in_show(3, 0x81);
  ASSERT_EQ(run.run(), 0);
  EXPECT_EQ(run.machine.read_low(platform::bda::kVideoMode), 0x03);
  // The low five bits of 4Fh are 15, which makes character rows of 16 scan lines.
  EXPECT_EQ(run.machine.vga().crtc[platform::kCrtcMaxScanLine], 0x4F);
  ASSERT_EQ(run.console.size(), 233u);
  EXPECT_EQ(run.console.substr(0, 2), "la");
  EXPECT_EQ(run.console.substr(7, 8), " ip00167");
  EXPECT_EQ(run.console.find('?'), std::string::npos) << "every field filled";
  const platform::FarPointer vector{run.machine.read_low_word(9 * 4 + 2), run.machine.read_low_word(9 * 4)};
  EXPECT_EQ(vector, platform::kBiosKeyboardRoutine);
}

TEST(IntegrityFailure, ADamagedCopySkipsTheShowAndPrintsTheFailureText) {
  auto damaged = std::make_unique<IntroContent>(built_in_content());
  // Flipping one bit changes the entry whatever its value was, so the copy is sure to differ from
  // the built-in content.
  damaged->BarPositionTable[200] ^= 0x01;
  IntroRun run(platform::AdapterKind::vga, *damaged);
  run.release_loader();
  EXPECT_EQ(run.run(), 0);
  const std::string expected(content::IntegrityFailureText.begin(), content::IntegrityFailureText.end() - 1);
  // The console must hold the failure text and nothing else, so the report checked below is
  // formatted but not printed.
  EXPECT_EQ(run.console, expected);
  EXPECT_EQ(run.machine.read_low(platform::bda::kVideoMode), 0x03);
  EXPECT_EQ(run.intro->state.page_toggle, 0) << "no frame drawn";
  EXPECT_EQ(run.intro->report.report()[2], '0') << "the report is still formatted";
  const platform::FarPointer vector{run.machine.read_low_word(9 * 4 + 2), run.machine.read_low_word(9 * 4)};
  EXPECT_EQ(vector, platform::kBiosKeyboardRoutine);
}

}  // namespace
}  // namespace unchained
