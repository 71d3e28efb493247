// The loader screen (mode test, target, morph, key wait with the member
// chord) and the text squash.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "intro_fixture.h"
#include "platform/bios_data_area.h"
#include "platform/dos.h"

namespace unchained {
namespace {

// Checks the loader's steps one at a time against a simulated VGA, writing planes and registers
// directly and reading them back. build_target must run before morph, since morph steps screen
// bytes toward the buffer it filled and takes bytes beyond that buffer toward zero. The key wait
// works on bytes queued beforehand and may switch the scroll text in the shared state. TextSquash
// stands apart: it works on a CRTC register and is checked by sampling that register at each
// retrace.
class LoaderTest : public ::testing::Test {
 protected:
  LoaderTest()
      : machine_({.adapter = platform::AdapterKind::vga, .console = {}, .io_ticks = 25, .text_memory_ticks = 0}) {
    platform::start_dos_session(machine_, platform::default_dos_screen());
    intro_ = std::make_unique<Intro>(machine_);
  }
  LoaderScreen& loader() { return intro_->loader; }
  // Queues the bytes and runs the key wait; true if it returned.
  bool key_wait(std::vector<std::uint8_t> bytes) {
    struct Bound final : platform::FrameSink {
      std::uint64_t frames = 0;
      void on_display_frame(const platform::DisplayFrame&, platform::KeyboardLine&) override {
        // A wait that does not end is cut off here: the 101st frame throws, the exception unwinds
        // through wait_for_escape_release, and key_wait returns false.
        if (++frames > 100) throw platform::HostStop{1};
      }
    } bound;
    machine_.set_frame_sink(&bound);
    for (const std::uint8_t b : bytes) machine_.send_key_byte(b);
    try {
      loader().wait_for_escape_release();
      return true;
    } catch (const platform::HostStop&) {
      return false;
    }
  }
  // Text bytes are split over two planes by their lowest address bit: offset 161, an attribute, is
  // in plane 1 at 160.
  std::uint8_t pc_byte(std::uint16_t offset) const { return machine_.vga().plane(offset % 2, offset & ~1u); }
  bool members_selected() const { return intro_->state.scroll_text.data() == intro_->content.MembersScrollText.data(); }

  platform::SoftwarePc machine_;
  // Declared after machine_, so it is destroyed first and does not outlive the machine it was
  // built on.
  std::unique_ptr<Intro> intro_;
};

// 80h is mode 0 with bit 7 set; its refusal shows that the bit is not masked off before the range
// test.
TEST(LoaderModeTest, AcceptsEightyColumnModesZeroToThreeAndEightToEighteen) {
  struct Case {
    std::uint8_t columns, mode;
    bool accepted;
  };
  const Case cases[] = {
      {80, 0x00, true},  {80, 0x03, true},   {80, 0x04, false}, {80, 0x07, false}, {80, 0x08, true},
      {80, 0x12, true},  {80, 0x13, false},  {80, 0x80, false}, {80, 0xFF, false}, {40, 0x01, false},
      {40, 0x03, false}, {132, 0x03, false}, {0, 0x03, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LoaderScreen::mode_is_accepted(c.columns, c.mode), c.accepted)
        << int{c.columns} << " columns, mode " << int{c.mode};
}

// The image is ten rows high, so the start is (rows - 10) / 2 rounded down: 43 rows give 16. Below
// ten rows the result is held at 0 instead of going negative.
TEST(LoaderStartRow, CentresTheImageAndPlacesItAtTheTopOfTooShortScreens) {
  struct Case {
    std::uint8_t rows, start;
  };
  for (const Case c : {Case{25, 7}, Case{28, 9}, Case{43, 16}, Case{50, 20}, Case{10, 0}, Case{11, 0}, Case{9, 0},
                       Case{1, 0}, Case{0, 0}, Case{255, 122}}) {
    EXPECT_EQ(LoaderScreen::start_row(c.rows), c.start) << int(c.rows);
  }
}

TEST_F(LoaderTest, TheTargetIsTheImageInGreyOnItsRowsAndZeroElsewhere) {
  loader().build_target(25, 4096);
  const auto& target = loader().target();
  const auto& image = intro_->content.LoaderScreenImage;
  for (std::size_t i = 0; i < 4096; ++i) {
    const bool in_image = i >= 160 * 7 && i < 160 * 17;
    // Wraps to a huge value for bytes above the image, so it may be used only when in_image holds.
    // For i = 1123 it is 1, and the odd offset expects the attribute.
    const std::size_t cell = (i - 160 * 7) / 2;
    const std::uint8_t expected = !in_image ? 0 : (i % 2 ? 0x07 : image[cell]);
    ASSERT_EQ(target[i], expected) << i;
  }
}

TEST_F(LoaderTest, ScreensBeyondTheBufferNeverWriteOutsideIt) {
  // 255 rows: the image would start at byte 19520, past the buffer's 8010.
  loader().build_target(255, 65535);
  for (std::uint8_t b : loader().target()) ASSERT_EQ(b, 0);
  loader().build_target(60, 9600);  // image at rows 25-34: inside the buffer
  EXPECT_EQ(loader().target()[160 * 25], intro_->content.LoaderScreenImage[0]);
}

TEST_F(LoaderTest, MorphStepsEveryByteOneUnitPerPassUntilNothingChanges) {
  loader().build_target(25, 4096);
  auto& vga = machine_.vga();
  // A 41h under a target 00h, and a byte already equal to its target.
  vga.plane(0, 0) = 0x41;
  vga.plane(1, 0) = 0x00;
  const std::uint16_t image_cell = 160 * 7;
  vga.plane(0, image_cell) = intro_->content.LoaderScreenImage[0];
  vga.plane(1, image_cell) = 0x07;
  struct Watch final : platform::FrameSink {
    void on_display_frame(const platform::DisplayFrame&, platform::KeyboardLine&) override {}
  } watch;
  machine_.set_frame_sink(&watch);
  const unsigned passes = loader().morph(4096);
  // The byte with the furthest to go sets the count, since each pass moves every differing byte by
  // one: 218 - 32 = 186 changing passes, then the one that finds nothing to do. The 41h in the
  // corner needs just 65 and is done long before.
  EXPECT_EQ(passes, 1u + 218u - 0x20u) << "the widest step, 20h up to DAh, then one pass without change";
  for (std::uint16_t o = 0; o < 4096; ++o) ASSERT_EQ(pc_byte(o), loader().target()[o]) << o;
}

TEST_F(LoaderTest, AByteFortyOneHexReachesZeroAfterSixtyFiveChangingPasses) {
  auto& vga = machine_.vga();
  for (std::uint32_t o = 0; o < 0x8000; ++o) vga.memory[o] = {0x00, 0x00, 0x00, 0x00};
  vga.plane(0, 0) = 0x41;
  loader().build_target(25, 4096);
  // Keep the image's own cells at their target so only the 41h changes.
  for (std::uint16_t o = 0; o < 4096; ++o) {
    if (o == 0) continue;
    vga.plane(o % 2, o & ~1u) = loader().target()[o];
  }
  EXPECT_EQ(loader().morph(4096), 66u);
  EXPECT_EQ(vga.plane(0, 0), 0);
}

TEST(LoaderMorph, NeverWritesAByteAlreadyAtItsTargetAndMorphsPastTheBuffer) {
  // Text memory access costs time, so a pass's cost tells how many writes it made.
  platform::SoftwarePc machine;
  platform::start_dos_session(machine, {});
  Intro intro(machine);
  intro.loader.build_target(25, 4096);
  for (std::uint16_t o = 0; o < 4096; ++o) machine.vga().plane(o % 2, o & ~1u) = intro.loader.target()[o];
  const platform::Tick before = machine.now();
  EXPECT_EQ(intro.loader.morph(4096), 1u);
  // One read per byte accounts for the whole cost; a single write would make the time longer.
  EXPECT_EQ(machine.now() - before, 4096 * machine.config().text_memory_ticks) << "reads only";

  // A 60-row screen's regen (9600 bytes) is longer than the buffer: the
  // bytes past it morph toward 0 as well, and nothing is read beyond it.
  intro.loader.build_target(60, 9600);
  // Bytes 8000 to 8009 are still inside the buffer but below the image, which ends before 5600, so
  // their target is 0 too.
  for (std::uint32_t o = 8000; o < 9600; o += 2) machine.vga().plane(0, o) = 0x41;
  intro.loader.morph(9600);
  for (std::uint32_t o = 8000; o < 9600; o += 2) ASSERT_EQ(machine.vga().plane(0, o), 0) << o;
}

TEST_F(LoaderTest, EveryByteReachesItsTargetOnBothSidesOfTheBuffersEnd) {
  // A 101-row screen: the image's rows 45-54 run past the buffer's 8010
  // bytes, which end inside row 50, and the bytes past it morph toward 0.
  // Text memory costs nothing here, so each pass is one run over them all.
  constexpr std::uint16_t kRegen = 101 * 160;
  // Row (101 - 10) / 2 = 45 starts at byte 7200; the buffer's last ten bytes are the first five
  // cells of row 50, so the image is cut there.
  loader().build_target(101, kRegen);
  const auto target = [&](std::uint16_t o) { return o < LoaderScreen::kTargetBytes ? loader().target()[o] : 0; };
  // If this cell's target were 0, both sides of the end would morph to the same value and the test
  // could not tell them apart.
  ASSERT_NE(target(LoaderScreen::kTargetBytes - 2), 0) << "an image cell just before the end";
  unsigned widest = 0;
  for (std::uint16_t o = 0; o < kRegen; ++o) {
    machine_.vga().plane(o % 2, o & ~1u) = static_cast<std::uint8_t>((o * 7 + 3) & 0x7F);
    widest = std::max(widest, static_cast<unsigned>(std::abs(pc_byte(o) - target(o))));
  }
  EXPECT_EQ(loader().morph(kRegen), widest + 1);
  for (std::uint16_t o = 0; o < kRegen; ++o) ASSERT_EQ(pc_byte(o), target(o)) << o;
}

TEST_F(LoaderTest, KeyWaitEndsOnTheEscapeReleaseOnly) {
  EXPECT_FALSE(key_wait({0x01, 0x1E, 0x9E, 0x39}));
  EXPECT_TRUE(key_wait({0x81}));
  EXPECT_FALSE(members_selected());
}

TEST_F(LoaderTest, TheMemberChordSelectsTheMembersText) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool selects;
  };
  // The letter 11h counts only if its make code arrives while 1Dh is down; a modifier pressed
  // later does not select until the letter is sent again, and a second chord does not switch back.
  // Every list must end with 81h, as the sink used here throws nothing and would let a wait
  // without it run forever.
  const std::vector<Case> cases = {
      {"modifier then letter", {0x1D, 0x11, 0x91, 0x9D, 0x81}, true},
      {"modifier released first", {0x1D, 0x9D, 0x11, 0x91, 0x81}, false},
      {"letter, then modifier", {0x11, 0x1D, 0x91, 0x9D, 0x81}, false},
      {"letter, modifier, letter again", {0x11, 0x1D, 0x11, 0x91, 0x9D, 0x81}, true},
      {"chord twice", {0x1D, 0x11, 0x91, 0x11, 0x91, 0x9D, 0x1D, 0x11, 0x81}, true},
      {"right Ctrl (E0 1D) counts as the modifier's code", {0xE0, 0x1D, 0x11, 0x81}, true},
  };
  for (const Case& c : cases) {
    platform::SoftwarePc machine(
        {.adapter = platform::AdapterKind::vga, .console = {}, .io_ticks = 25, .text_memory_ticks = 0});
    platform::start_dos_session(machine, {});
    Intro intro(machine);
    // A nonzero start makes the reset to 0 visible.
    intro.state.text_pointer = 7;
    struct Bound final : platform::FrameSink {
      void on_display_frame(const platform::DisplayFrame&, platform::KeyboardLine&) override {}
    } bound;
    machine.set_frame_sink(&bound);
    for (const std::uint8_t b : c.bytes) machine.send_key_byte(b);
    intro.loader.wait_for_escape_release();
    const bool members = intro.state.scroll_text.data() == intro.content.MembersScrollText.data();
    EXPECT_EQ(members, c.selects) << c.name;
    if (c.selects) {
      EXPECT_EQ(intro.state.text_pointer, 0) << c.name;
      EXPECT_EQ(intro.state.text_restart, 0) << c.name;
    }
  }
}

TEST_F(LoaderTest, AModeItRefusesLeavesTheScreenAndTheKeysAlone) {
  machine_.write_low(platform::bda::kVideoMode, 0x07);
  const auto before = machine_.vga().memory;
  machine_.send_key_byte(0x81);
  loader().show_loader_screen();
  EXPECT_TRUE(machine_.vga().memory == before);
  // The byte may still be queued or already current; both mean that the release, which would have
  // ended a key wait, was not taken.
  EXPECT_TRUE(machine_.keyboard().queued() > 0 || machine_.keyboard().has_unread_byte()) << "no key was read";
}

TEST(TextSquash, StepsCellHeightDownTwoRetracesAStepKeepingTheHighBits) {
  struct Case {
    std::uint8_t start;
    std::vector<std::uint8_t> writes;
  };
  // Bits 5 to 7 stay as found: E3h goes to E0h in three steps. 40h is already at the bottom, so
  // nothing is written and no retrace goes by.
  const std::vector<Case> cases = {
      {0x4F, {0x4E, 0x4D, 0x4C, 0x4B, 0x4A, 0x49, 0x48, 0x47, 0x46, 0x45, 0x44, 0x43, 0x42, 0x41, 0x40}},
      {0x47, {0x46, 0x45, 0x44, 0x43, 0x42, 0x41, 0x40}},
      {0x0D, {0x0C, 0x0B, 0x0A, 0x09, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00}},
      {0x40, {}},
      {0x41, {0x40}},
      {0xE3, {0xE2, 0xE1, 0xE0}},
  };
  for (const Case& c : cases) {
    platform::SoftwarePc machine;
    platform::bios_set_mode(machine, 0x03);
    machine.vga().crtc[platform::kCrtcMaxScanLine] = c.start;
    // Record the register at every retrace: each value shows for two frames.
    struct Watch final : platform::FrameSink {
      explicit Watch(const platform::SoftwarePc& machine) : machine_(machine) {}
      std::vector<std::uint8_t> seen;
      void on_display_frame(const platform::DisplayFrame&, platform::KeyboardLine&) override {
        seen.push_back(machine_.vga().crtc[platform::kCrtcMaxScanLine]);
      }
      const platform::SoftwarePc& machine_;
    } watch(machine);
    machine.set_frame_sink(&watch);
    platform::PcOperations pc(machine);
    TextSquash(pc).squash_text_screen();
    EXPECT_EQ(machine.vga().crtc[platform::kCrtcMaxScanLine], c.writes.empty() ? c.start : c.writes.back());
    EXPECT_EQ(watch.seen.size(), 2 * c.writes.size()) << "start " << int(c.start);
    std::vector<std::uint8_t> distinct;
    // Each value is sampled twice, so the odd entries give one of each pair: start 41h records
    // 41h, 41h and yields a single 41h. The write of 40h follows the last retrace and shows only
    // in the register check above.
    for (std::size_t i = 1; i < watch.seen.size(); i += 2) distinct.push_back(watch.seen[i]);
    std::vector<std::uint8_t> shown_before_each(c.writes.size());
    if (!c.writes.empty()) {
      shown_before_each[0] = c.start;
      // Both retraces come before the write, so the expected list is the writes moved one place
      // later.
      for (std::size_t i = 1; i < c.writes.size(); ++i) shown_before_each[i] = c.writes[i - 1];
    }
    EXPECT_EQ(distinct, shown_before_each) << "start " << int(c.start);
  }
}

}  // namespace
}  // namespace unchained
