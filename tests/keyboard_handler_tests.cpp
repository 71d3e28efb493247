// The show's keyboard handler and the once-a-frame key dispatch, on a PC
// whose keyboard controller delivers the bytes by interrupt.

#include <gtest/gtest.h>

#include "input/keyboard_handler.h"
#include "intro_fixture.h"
#include "platform/dos.h"

namespace unchained {
namespace {

// Feeds scan code bytes into a simulated PC and checks both ends of the key path: the per-key
// entries filled at interrupt time, and what a later dispatch_keys call does with them. A call
// either returns true to end the show or may change bar_spacing in the shared ShowState. Together
// the cases pin the order inside one call: the recorded Escape release first, then the Space
// pause, then the keypad keys.
class KeyboardHandlerTest : public ::testing::Test {
 protected:
  KeyboardHandlerTest() {
    platform::start_dos_session(machine, platform::default_dos_screen());
    // Interrupts stay off so that no key can arrive while vector 9 changes hands.
    pc.disable_interrupts();
    keyboard.install_keyboard_handler();
    pc.enable_interrupts();
  }

  // Each byte arrives and is taken by the handler before the next.
  void deliver(std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) machine.send_key_byte(b);
    // Bytes become current at least a millisecond apart, so three take about two milliseconds to
    // arrive; spending four leaves the handler time to finish the last.
    machine.spend(platform::kTicksPerMillisecond * (bytes.size() + 1));
  }
  const KeyState& entry(std::uint8_t key) const { return keyboard.key_states()[key]; }

  platform::SoftwarePc machine;
  platform::PcOperations pc{machine};
  ShowState state;
  KeyboardHandler keyboard{pc, state};
};

TEST_F(KeyboardHandlerTest, MakeAndBreakCodesFillTheirEntries) {
  deliver({0x1E});
  EXPECT_EQ(entry(0x1E).pressed, 1);
  EXPECT_EQ(entry(0x1E).seen, 1);
  // 9Eh is 1Eh with bit 7 set: the low seven bits pick the entry.
  deliver({0x9E});
  EXPECT_EQ(entry(0x1E).pressed, 0);
  EXPECT_EQ(entry(0x1E).seen, 1);
}

TEST_F(KeyboardHandlerTest, EscapePressIsIgnoredAndItsReleaseEndsTheShow) {
  deliver({0x01});
  EXPECT_EQ(entry(0x01).seen, 0);
  EXPECT_FALSE(keyboard.dispatch_keys());
  deliver({0x81});
  EXPECT_EQ(entry(0x01).seen, 1);
  EXPECT_TRUE(keyboard.dispatch_keys());
  EXPECT_TRUE(keyboard.dispatch_keys()) << "seen is never cleared";
}

TEST_F(KeyboardHandlerTest, PrefixesAndRepliesLandInHighEntriesAndExtendedKeysInTheirOwn) {
  // Prefixes get no special treatment: E0h lands in entry E0h & 7Fh = 60h, and the byte after it
  // is taken as an ordinary code, so 1Ch presses entry 1Ch and 9Ch releases it.
  deliver({0xE0, 0x1C, 0xE0, 0x9C, 0xFA, 0xFE, 0xE1});
  EXPECT_EQ(entry(0x60).seen, 1);  // E0h as a break code
  EXPECT_EQ(entry(0x7A).seen, 1);  // FAh
  EXPECT_EQ(entry(0x7E).seen, 1);  // FEh
  EXPECT_EQ(entry(0x61).seen, 1);  // E1h
  EXPECT_EQ(entry(0x1C).seen, 1);  // keypad Enter as Enter
  EXPECT_EQ(entry(0x1C).pressed, 0);
  for (std::uint8_t key : {scan::kEscape, scan::kSpace, scan::kKeypadPlus, scan::kKeypadMinus})
    EXPECT_EQ(entry(key).seen, 0);
}

TEST_F(KeyboardHandlerTest, BarSpacingStepsByTwoAndWrapsWithinEightBits) {
  struct Case {
    std::uint8_t start;
    std::uint8_t key;
    std::uint8_t expected;
  };
  // The cases share one table in which seen stays set from earlier ones, so acting on seen instead
  // of pressed would add extra steps. Arithmetic is modulo 256: 254 + 2 gives 0.
  for (const Case c : {Case{4, scan::kKeypadPlus, 6}, Case{254, scan::kKeypadPlus, 0}, Case{0, scan::kKeypadMinus, 254},
                       Case{4, scan::kKeypadMinus, 2}}) {
    state.bar_spacing = c.start;
    deliver({c.key});
    EXPECT_FALSE(keyboard.dispatch_keys());
    EXPECT_EQ(state.bar_spacing, c.expected);
    EXPECT_EQ(entry(c.key).pressed, 0) << "the press is consumed";
    keyboard.dispatch_keys();
    EXPECT_EQ(state.bar_spacing, c.expected) << "one press acts once";
  }
}

// The recorded release returns true before the keypad is examined, so bar_spacing keeps its
// initial 4.
TEST_F(KeyboardHandlerTest, EscapeWinsOverKeypadPlusInTheSameCall) {
  deliver({0x4E, 0x81});
  EXPECT_TRUE(keyboard.dispatch_keys());
  EXPECT_EQ(state.bar_spacing, 4);
  EXPECT_EQ(entry(0x4E).pressed, 1) << "not looked at";
}

// Repeated make codes set one flag and are not counted: 4 becomes 6, not 10.
TEST_F(KeyboardHandlerTest, TypematicRepeatsAddOncePerFrame) {
  deliver({0x4E, 0x4E, 0x4E});
  keyboard.dispatch_keys();
  EXPECT_EQ(state.bar_spacing, 6);
}

TEST_F(KeyboardHandlerTest, NoByteReachesTheBiosAndEveryByteIsAcknowledged) {
  deliver({0x1E, 0x30, 0x2E});
  // The BIOS buffer (head at 41Ah, tail at 41Ch) stays empty.
  EXPECT_EQ(machine.read_low_word(0x41A), machine.read_low_word(0x41C));
  EXPECT_FALSE(machine.pic().in_service(platform::kKeyboardIrq));
  EXPECT_EQ(entry(0x2E).pressed, 1) << "each byte gave its end of interrupt";
}

TEST_F(KeyboardHandlerTest, RestorePutsBackTheVectorItFound) {
  EXPECT_EQ(pc.get_interrupt_vector(9), keyboard.handler_address());
  keyboard.restore_keyboard_handler();
  EXPECT_EQ(pc.get_interrupt_vector(9), platform::kBiosKeyboardRoutine);
  deliver({0x1E});
  EXPECT_EQ(entry(0x1E).seen, 0);
  EXPECT_NE(machine.read_low_word(0x41A), machine.read_low_word(0x41C)) << "the BIOS has the key again";
}

TEST_F(KeyboardHandlerTest, SpacePauseHoldsUntilEscapeIsPressedThenActsOnKeypadKeys) {
  deliver({0x39});
  // While paused: frames go by, keypad plus is recorded, Escape make ends it.
  machine.send_key_byte(0x4E);
  const platform::Tick paused_at = machine.now();
  struct Later final : platform::FrameSink {
    std::uint64_t frames = 0;
    void on_display_frame(const platform::DisplayFrame&, platform::KeyboardLine& line) override {
      if (++frames == 20) line.send(0x01);
    }
  } sink;
  machine.set_frame_sink(&sink);
  EXPECT_FALSE(keyboard.dispatch_keys());
  EXPECT_EQ(sink.frames, 20u) << "the pause lasted until the Escape make";
  // The first frame can fall anywhere after paused_at, so twenty frames guarantee only nineteen
  // full periods.
  EXPECT_GT(machine.now(), paused_at + 19 * platform::kTicksPerFrame);
  EXPECT_EQ(state.bar_spacing, 6) << "keypad plus pressed in the pause acts right after it";
  EXPECT_EQ(entry(0x01).seen, 0);
}

TEST_F(KeyboardHandlerTest, SpacePauseIgnoresOtherBytes) {
  deliver({0x39});
  struct Keys final : platform::FrameSink {
    std::uint64_t frames = 0;
    void on_display_frame(const platform::DisplayFrame&, platform::KeyboardLine& line) override {
      ++frames;
      if (frames == 2) line.send(0x81);  // Escape release alone does not end a pause
      if (frames == 4) line.send(0x1E);
      if (frames == 6) line.send(0x01);
    }
  } sink;
  machine.set_frame_sink(&sink);
  // False although the release was recorded at frame 2: the call checks for Escape before it
  // pauses, not again afterwards.
  EXPECT_FALSE(keyboard.dispatch_keys());
  EXPECT_EQ(sink.frames, 6u);
  EXPECT_TRUE(keyboard.dispatch_keys()) << "the release recorded during the pause ends the show next";
}

}  // namespace
}  // namespace unchained
