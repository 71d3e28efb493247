// The keyboard controller behind port 60h and the keyboard interrupt: the
// order and pace in which key bytes become current, and when the routine
// at vector 9 is run for them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/dos.h"
#include "platform/pc_operations.h"

namespace unchained::platform {
namespace {

constexpr Tick kMs = kTicksPerMillisecond;

// Steps the clock one tick at a time until a byte is current and unread;
// returns the time it became so. Exact when port reads cost no time.
Tick wait_for_current_byte(SoftwarePc& machine, Tick limit) {
  machine.spend(0);
  while (!machine.keyboard().has_unread_byte()) {
    if (machine.now() >= limit) return kNever;
    machine.spend(1);
  }
  return machine.now();
}

// Port reads that cost no time: every moment a test looks at is exact.
PcConfig free_reads() {
  PcConfig config;
  config.io_ticks = 0;
  return config;
}

// ---------------------------------------------------------------- port 60h FIFO

TEST(KeyboardFifoTest, BytesQueuedTogetherComeOneAfterAnotherAtLeastAMillisecondApartAndAfterEachRead) {
  // How long the reader takes to read each byte after it becomes current.
  const std::vector<Tick> read_delays = {0, 100, kMs / 2, kMs - 1, kMs, 3 * kMs};
  const std::vector<std::uint8_t> bytes = {0x1E, 0x9E, 0x30, 0xB0, 0x2E};
  for (const Tick delay : read_delays) {
    SCOPED_TRACE(::testing::Message() << "read delay " << delay);
    SoftwarePc machine(free_reads());
    machine.cli();
    machine.advance_to(5 * kMs);
    const Tick sent = machine.now();
    for (const std::uint8_t b : bytes) machine.send_key_byte(b);

    Tick previous_current = 0;
    Tick previous_read = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const Tick current = wait_for_current_byte(machine, sent + 100 * kMs);
      ASSERT_NE(current, kNever) << "byte " << i << " never became current";
      if (i == 0) {
        EXPECT_EQ(current, sent);
      } else {
        EXPECT_GE(current, previous_current + kMs) << "byte " << i;
        EXPECT_GE(current, previous_read) << "byte " << i;
        EXPECT_EQ(current, std::max(previous_current + kMs, previous_read)) << "byte " << i << " is late";
      }
      machine.spend(delay);
      previous_read = machine.now();
      ASSERT_EQ(machine.in(port::kKeyboardData), bytes[i]) << "byte " << i;
      previous_current = current;
    }
    machine.spend(10 * kMs);
    EXPECT_FALSE(machine.keyboard().has_unread_byte());
    EXPECT_EQ(machine.keyboard().queued(), 0u);
  }
}

TEST(KeyboardFifoTest, AnUnreadByteStaysCurrentHoweverLongNothingReadsIt) {
  SoftwarePc machine;
  machine.cli();
  for (const std::uint8_t b : {std::uint8_t{0x1E}, std::uint8_t{0x9E}, std::uint8_t{0x30}}) machine.send_key_byte(b);
  machine.spend(50 * kMs);
  EXPECT_TRUE(machine.keyboard().has_unread_byte());
  EXPECT_EQ(machine.keyboard().current_byte(), 0x1E);
  EXPECT_EQ(machine.keyboard().queued(), 2u);
  EXPECT_EQ(machine.in(port::kKeyboardData), 0x1E);
}

TEST(KeyboardFifoTest, PortSixtyReturnsTheCurrentByteHoweverOftenItIsRead) {
  SoftwarePc machine;
  machine.cli();
  machine.send_key_byte(0x39);
  machine.spend(1);
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(machine.in(port::kKeyboardData), 0x39) << "read " << i;
    if (i % 50 == 0) machine.spend(7 * kMs);
  }
  EXPECT_TRUE(machine.keyboard().queued() == 0 && !machine.keyboard().has_unread_byte());
}

// A program polling port 60h, as a key wait does: it takes a byte when it
// differs from the one before.
std::vector<std::uint8_t> poll_port_60(SoftwarePc& machine, std::size_t count, bool other_io_in_between) {
  std::vector<std::uint8_t> seen;
  std::uint8_t last = machine.in(port::kKeyboardData);
  const Tick give_up = machine.now() + 2000 * kMs;
  while (seen.size() < count && machine.now() < give_up) {
    const std::uint8_t b = machine.in(port::kKeyboardData);
    if (b != last) seen.push_back(b);
    last = b;
    if (other_io_in_between) {
      machine.in(vga_port::kInputStatus1);
      machine.out(0x80, 0);
    }
  }
  return seen;
}

// Sends scripted bytes from the front-end at the start of given frames.
class ScriptSink final : public FrameSink {
 public:
  struct Send {
    std::uint64_t frame;
    std::vector<std::uint8_t> bytes;
  };
  explicit ScriptSink(std::vector<Send> script) : script_(std::move(script)) {}
  void on_display_frame(const DisplayFrame& frame, KeyboardLine& keyboard) override {
    for (const Send& s : script_)
      if (s.frame == frame.number())
        for (const std::uint8_t b : s.bytes) keyboard.send(b);
  }

 private:
  std::vector<Send> script_;
};

TEST(KeyboardFifoTest, APollerSeesEveryByteInOrder) {
  // Neighbouring bytes differ, as make and break codes of a typist do.
  const std::vector<ScriptSink::Send> script = {
      {1, {0x2A, 0x1E, 0x9E, 0xAA}},
      {2, {0xE0, 0x48}},
      {3, {0xE0, 0xC8, 0x39, 0xB9, 0x1C, 0x9C, 0x01, 0x81, 0x10, 0x90, 0x11, 0x91}},
      {40, {0x3B}},
      {41, {0xBB}},
  };
  std::vector<std::uint8_t> all;
  for (const auto& s : script) all.insert(all.end(), s.bytes.begin(), s.bytes.end());

  for (const bool other_io : {false, true}) {
    SCOPED_TRACE(other_io ? "with other I/O between reads" : "tight loop");
    SoftwarePc machine;
    ScriptSink sink(script);
    machine.set_frame_sink(&sink);
    machine.cli();
    EXPECT_EQ(poll_port_60(machine, all.size(), other_io), all);
    EXPECT_LT(machine.now(), retrace_start(45)) << "the poller keeps up with the keyboard";
  }
}

TEST(KeyboardFifoTest, AByteSentAtAFrameIsCurrentAtThatFrame) {
  SoftwarePc machine(free_reads());
  ScriptSink sink(std::vector<ScriptSink::Send>{{7, {0x1E}}});
  machine.set_frame_sink(&sink);
  machine.cli();
  machine.advance_to(retrace_start(7) - 1);
  EXPECT_FALSE(machine.keyboard().has_unread_byte());
  const Tick t = wait_for_current_byte(machine, retrace_start(8));
  EXPECT_EQ(t, retrace_start(7));
  EXPECT_EQ(machine.in(port::kKeyboardData), 0x1E);
}

// ---------------------------------------------------------------- interrupts

// The program's keyboard routine, as a test sees it run.
struct Routine {
  SoftwarePc* machine = nullptr;
  bool reads_byte = true;
  bool sends_eoi = true;
  Tick busy_for = 0;  // time spent between taking the byte and the EOI
  std::vector<std::uint8_t> bytes;
  std::vector<Tick> entered_at;
  std::vector<bool> interrupt_flag;

  void operator()() {
    entered_at.push_back(machine->now());
    interrupt_flag.push_back(machine->interrupt_flag());
    if (reads_byte) bytes.push_back(machine->in(port::kKeyboardData));
    if (busy_for) machine->spend(busy_for);
    if (sends_eoi) machine->out(port::kPicCommand, InterruptController::kNonSpecificEoi);
  }
  std::size_t runs() const { return entered_at.size(); }
};

class InterruptTest : public ::testing::Test {
 protected:
  InterruptTest() {
    start_dos_session(machine, default_dos_screen());
    routine.machine = &machine;
    machine.place_routine(kRoutineAt, [this] { routine(); });
    dos_set_interrupt_vector(machine, kKeyboardVector, kRoutineAt);
  }

  static constexpr FarPointer kRoutineAt{kProgramCodeSegment, 0x0240};
  SoftwarePc machine;
  PcOperations pc{machine};
  Routine routine;
};

TEST_F(InterruptTest, EachArrivingByteRunsTheRoutineOnceWithInterruptsOff) {
  machine.advance_to(3 * kMs);
  const Tick sent = machine.now();
  const std::vector<std::uint8_t> bytes = {0x1E, 0x9E, 0x30, 0xB0};
  for (const std::uint8_t b : bytes) machine.send_key_byte(b);
  machine.spend(20 * kMs);

  EXPECT_EQ(routine.bytes, bytes);
  ASSERT_EQ(routine.runs(), bytes.size());
  EXPECT_EQ(routine.entered_at[0], sent);
  for (std::size_t i = 1; i < routine.runs(); ++i)
    EXPECT_GE(routine.entered_at[i], routine.entered_at[i - 1] + kMs) << "run " << i;
  for (std::size_t i = 0; i < routine.runs(); ++i) EXPECT_FALSE(routine.interrupt_flag[i]) << "run " << i;
  EXPECT_TRUE(machine.interrupt_flag());

  machine.spend(50 * kMs);
  EXPECT_EQ(routine.runs(), bytes.size()) << "no byte is delivered twice";
}

TEST_F(InterruptTest, AByteArrivingWhileTheRoutineRunsIsTakenWhenItReturns) {
  routine.busy_for = 3 * kMs;
  machine.send_key_byte(0x1E);
  machine.send_key_byte(0x9E);
  machine.spend(20 * kMs);
  ASSERT_EQ(routine.runs(), 2u);
  EXPECT_EQ(routine.bytes, (std::vector<std::uint8_t>{0x1E, 0x9E}));
  // The first run ends one I/O cycle (the EOI) after its busy time.
  const Tick first_return = routine.entered_at[0] + 2 * machine.config().io_ticks + routine.busy_for;
  EXPECT_EQ(routine.entered_at[1], first_return);
}

TEST_F(InterruptTest, WithoutAnEndOfInterruptNoFurtherInterruptIsTaken) {
  routine.sends_eoi = false;
  for (const std::uint8_t b : {std::uint8_t{0x1E}, std::uint8_t{0x9E}, std::uint8_t{0x30}}) machine.send_key_byte(b);
  machine.spend(30 * kMs);
  EXPECT_EQ(routine.runs(), 1u);
  EXPECT_EQ(routine.bytes, (std::vector<std::uint8_t>{0x1E}));

  // The program's late EOI lets the waiting byte in at once.
  pc.write_port(port::kPicCommand, InterruptController::kNonSpecificEoi);
  EXPECT_EQ(routine.runs(), 2u);
  EXPECT_EQ(routine.bytes, (std::vector<std::uint8_t>{0x1E, 0x9E}));
}

TEST_F(InterruptTest, AByteReadByAPollWhileInterruptsAreOffIsNeverDelivered) {
  pc.disable_interrupts();
  machine.send_key_byte(0x1E);
  machine.spend(2 * kMs);
  EXPECT_EQ(pc.read_port(port::kKeyboardData), 0x1E);
  pc.enable_interrupts();
  machine.spend(50 * kMs);
  EXPECT_EQ(routine.runs(), 0u);

  // The next byte, arriving with interrupts on, is delivered as usual.
  machine.send_key_byte(0x9E);
  machine.spend(2 * kMs);
  EXPECT_EQ(routine.bytes, (std::vector<std::uint8_t>{0x9E}));
}

TEST_F(InterruptTest, AByteStillUnreadAtStiIsDeliveredAtTheSti) {
  pc.disable_interrupts();
  machine.send_key_byte(0x1E);
  machine.spend(5 * kMs);
  EXPECT_EQ(routine.runs(), 0u);
  const Tick at_sti = machine.now();
  pc.enable_interrupts();
  ASSERT_EQ(routine.runs(), 1u);
  EXPECT_EQ(routine.entered_at[0], at_sti);
  EXPECT_EQ(routine.bytes, (std::vector<std::uint8_t>{0x1E}));
  EXPECT_FALSE(routine.interrupt_flag[0]);
}

struct MaskCase {
  std::uint8_t mask;
  bool delivered;
};

TEST_F(InterruptTest, PicMaskBitOneBlocksTheKeyboardInterrupt) {
  const std::vector<MaskCase> cases = {{0xB8, true},  {0xFD, true},  {0x00, true},
                                       {0x02, false}, {0xBA, false}, {0xFF, false}};
  std::uint8_t next_byte = 0x10;
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mask " << std::hex << int{c.mask});
    routine = Routine{};
    routine.machine = &machine;
    pc.write_port(port::kPicMask, c.mask);
    EXPECT_EQ(pc.read_port(port::kPicMask), c.mask);
    machine.send_key_byte(next_byte);
    machine.spend(5 * kMs);
    EXPECT_EQ(routine.runs(), c.delivered ? 1u : 0u);
    // Opening the line lets a waiting byte in at once.
    pc.write_port(port::kPicMask, 0xB8);
    EXPECT_EQ(routine.bytes, std::vector<std::uint8_t>{next_byte});
    next_byte = static_cast<std::uint8_t>(next_byte + 1);
  }
}

// ---------------------------------------------------------------- keys sent during a retrace

// A front-end that sends a key at one frame and notes what each frame
// shows and what the PC has done by the time the call returns.
class KeyAtFrameSink final : public FrameSink {
 public:
  KeyAtFrameSink(SoftwarePc& machine, const Routine& routine, std::uint64_t key_frame)
      : machine_(machine), routine_(routine), key_frame_(key_frame) {}

  struct Seen {
    std::uint64_t frame;
    std::uint8_t top_left;  // the character the frame shows in its first cell
    std::size_t bytes_in_controller;
    bool byte_current;
    std::size_t routine_runs;
    Tick time;
  };
  std::vector<Seen> seen;

  void on_display_frame(const DisplayFrame& frame, KeyboardLine& keyboard) override {
    if (frame.number() == key_frame_) keyboard.send(0x1E);
    const KeyboardController& controller = machine_.keyboard();
    seen.push_back({frame.number(), frame.text_screen().cell(0, 0).character, controller.queued(),
                    controller.has_unread_byte(), routine_.runs(), machine_.now()});
  }

 private:
  SoftwarePc& machine_;
  const Routine& routine_;
  std::uint64_t key_frame_;
};

TEST_F(InterruptTest, AKeySentInTheRetraceOfAPageFlipEntersAfterTheFrameAtTheRetracesTime) {
  // Page 0 shows 'P' first, page 1 (4096 bytes on) a block; the program
  // has flipped to page 1 before retrace 3, and its keyboard routine
  // flips back to page 0.
  constexpr std::uint64_t kFlipFrame = 3;
  machine.write_text(0, 'P');
  machine.write_text(4096, 0xDB);
  machine.place_routine(kRoutineAt, [this] {
    routine();
    machine.out(vga_port::kCrtcIndex, kCrtcStartHigh);
    machine.out(vga_port::kCrtcData, 0);
    machine.out(vga_port::kCrtcIndex, kCrtcStartLow);
    machine.out(vga_port::kCrtcData, 0);
  });
  KeyAtFrameSink sink(machine, routine, kFlipFrame);
  machine.set_frame_sink(&sink);
  machine.advance_to(retrace_start(kFlipFrame) - 10 * kMs);
  pc.set_display_start(2048);  // words: byte 4096
  machine.advance_to(retrace_start(kFlipFrame + 1) + 1);

  ASSERT_EQ(sink.seen.size(), kFlipFrame + 2);
  const auto& flip = sink.seen[kFlipFrame];
  EXPECT_EQ(flip.top_left, 0xDB) << "the frame shows the page latched at its retrace";
  EXPECT_EQ(flip.bytes_in_controller, 0u) << "the key is held while the retrace is fired";
  EXPECT_FALSE(flip.byte_current);
  EXPECT_EQ(flip.routine_runs, 0u) << "no routine of the program runs inside the front-end";
  EXPECT_EQ(flip.time, retrace_start(kFlipFrame));

  // The key entered once the retrace was done, at the retrace's time, and
  // the routine's flip shows from the next frame on.
  ASSERT_EQ(routine.runs(), 1u);
  EXPECT_EQ(routine.bytes, std::vector<std::uint8_t>{0x1E});
  EXPECT_EQ(routine.entered_at[0], retrace_start(kFlipFrame));
  EXPECT_EQ(sink.seen[kFlipFrame + 1].top_left, 'P');
}

TEST(InterruptSessionTest, TheBiosRoutineTakesKeysIntoItsBufferAndAcknowledgesThem) {
  SoftwarePc machine;
  start_dos_session(machine, default_dos_screen());
  for (const std::uint8_t b : {std::uint8_t{0x1E}, std::uint8_t{0x9E}, std::uint8_t{0x30}, std::uint8_t{0xB0}})
    machine.send_key_byte(b);
  machine.spend(20 * kMs);
  EXPECT_FALSE(machine.keyboard().has_unread_byte());
  EXPECT_EQ(machine.keyboard().queued(), 0u);
  EXPECT_FALSE(machine.pic().in_service(kKeyboardIrq));
  // Two make codes in the BIOS keyboard buffer, scan code in the high byte.
  EXPECT_EQ(machine.read_low_word(0x41C) - machine.read_low_word(0x41A), 4);
  const std::uint16_t head = machine.read_low_word(0x41A);
  EXPECT_EQ(machine.read_low_word(0x400u + head) >> 8, 0x1E);
  EXPECT_EQ(machine.read_low_word(0x400u + head + 2) >> 8, 0x30);
}

}  // namespace
}  // namespace unchained::platform
