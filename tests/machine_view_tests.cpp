// What the software PC shows an inspector of itself (machine_view.h): the
// register table with its names and decoded meanings, the DAC, what the
// program did in a frame (DAC writes, page flips, waits, each on the scan
// line the beam was on), the keyboard controller's queue and the bytes it
// delivered — and that watching changes nothing the machine does.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "intro_fixture.h"
#include "platform/dos.h"
#include "platform/machine_view.h"
#include "platform/number_text.h"
#include "platform/pc_operations.h"

namespace unchained::platform {
namespace {

// Searches the rows in order and returns a reference into the caller's vector, so that vector must
// outlive the result. A register with no row throws, which fails the test instead of comparing
// some other row.
const RegisterRow& row_of(const std::vector<RegisterRow>& rows, RegisterFile file, std::uint8_t index) {
  for (const RegisterRow& row : rows)
    if (row.file == file && row.index == index) return row;
  throw std::out_of_range("no such register");
}

// Calls `at_frame` at every hand-over.
class WatchingSink final : public FrameSink {
 public:
  // Runs inside the machine's hand-over, so a callback sees the machine at the moment a frame
  // ends. The check lets a sink stand without a callback, since calling an empty std::function
  // throws.
  void on_display_frame(const DisplayFrame& frame, KeyboardLine& line) override {
    if (at_frame) at_frame(frame, line);
  }
  std::function<void(const DisplayFrame&, KeyboardLine&)> at_frame;
};

TEST(RegisterViewTest, NamesEveryRegisterOfTheFourFilesFromTheRegisterHeader) {
  SoftwarePc machine;
  const auto rows = MachineView(machine).registers();
  // The count catches a row that is missing or doubled, which the loop below would not notice, as
  // it only looks at rows that exist.
  EXPECT_EQ(rows.size(), std::size_t{kSequencerRegisters} + kGraphicsRegisters + kCrtcRegisters + kAttributeRegisters);
  for (const RegisterRow& row : rows) {
    EXPECT_FALSE(row.name.empty()) << register_file_name(row.file) << " " << int{row.index};
    EXPECT_EQ(row.name, register_name(row.file, row.index));
  }
  EXPECT_EQ(row_of(rows, RegisterFile::crtc, kCrtcMaxScanLine).name, "Maximum Scan Line");
  EXPECT_EQ(row_of(rows, RegisterFile::sequencer, kSeqMapMask).name, "Map Mask");
  EXPECT_EQ(row_of(rows, RegisterFile::graphics, kGcMode).name, "Graphics Mode");
  EXPECT_EQ(row_of(rows, RegisterFile::attribute, kAcModeControl).name, "Mode Control");
}

TEST(RegisterViewTest, DecodesWhatTheValuesMean) {
  struct Case {
    RegisterFile file;
    std::uint8_t index;
    std::function<void(RegisterFiles&)> set;
    std::string meaning;
  };
  // The values are chosen to separate the bit fields. Map mask 05h is 0101b, planes 0 and 2, while
  // F0h has none of the low four bits and so names no plane. Character map 24h is 100100b: map A
  // takes bits 5, 3 and 2, which read 101b or 5, and map B takes bits 4, 1 and 0, which read 0.
  // Data rotate 1Bh is 11 011b: function 3 (XOR) and rotate 3.
  const std::vector<Case> cases = {
      {RegisterFile::sequencer, kSeqMapMask, [](RegisterFiles& f) { f.sequencer[kSeqMapMask] = 0x0F; },
       "writes planes 0123"},
      {RegisterFile::sequencer, kSeqMapMask, [](RegisterFiles& f) { f.sequencer[kSeqMapMask] = 0x05; },
       "writes planes 0-2-"},
      {RegisterFile::sequencer, kSeqMapMask, [](RegisterFiles& f) { f.sequencer[kSeqMapMask] = 0xF0; },
       "writes planes none"},
      {RegisterFile::sequencer, kSeqMemoryMode, [](RegisterFiles& f) { f.sequencer[kSeqMemoryMode] = 0x06; },
       "unchained, 256 KiB"},
      {RegisterFile::sequencer, kSeqMemoryMode, [](RegisterFiles& f) { f.sequencer[kSeqMemoryMode] = 0x0E; },
       "chain 4, 256 KiB"},
      {RegisterFile::sequencer, kSeqCharacterMapSelect,
       [](RegisterFiles& f) { f.sequencer[kSeqCharacterMapSelect] = 0x24; }, "map A 5, map B 0"},
      {RegisterFile::graphics, kGcMode, [](RegisterFiles& f) { f.graphics[kGcMode] = 0x41; },
       "write mode 1, 256-colour"},
      {RegisterFile::graphics, kGcMode, [](RegisterFiles& f) { f.graphics[kGcMode] = 0x40; },
       "write mode 0, 256-colour"},
      {RegisterFile::graphics, kGcMode, [](RegisterFiles& f) { f.graphics[kGcMode] = 0x18; },
       "write mode 0, compare, odd/even"},
      {RegisterFile::graphics, kGcDataRotate, [](RegisterFiles& f) { f.graphics[kGcDataRotate] = 0x1B; },
       "rotate 3, XOR"},
      {RegisterFile::graphics, kGcMisc, [](RegisterFiles& f) { f.graphics[kGcMisc] = 0x05; }, "graphics, A0000h 64K"},
      {RegisterFile::graphics, kGcBitMask, [](RegisterFiles& f) { f.graphics[kGcBitMask] = 0xFF; }, "all bits"},
      {RegisterFile::crtc, kCrtcMaxScanLine, [](RegisterFiles& f) { f.crtc[kCrtcMaxScanLine] = 0x41; },
       "2 lines a row"},
      {RegisterFile::crtc, kCrtcMaxScanLine, [](RegisterFiles& f) { f.crtc[kCrtcMaxScanLine] = 0x8F; },
       "16 lines a row, doubled"},
      // Both start address registers say the whole address.
      {RegisterFile::crtc, kCrtcStartHigh,
       [](RegisterFiles& f) {
         // The address is the high byte followed by the low one, 3Eh and 80h making 3E80h, so both
         // must be set although the meaning is asked of one register.
         f.crtc[kCrtcStartHigh] = 0x3E;
         f.crtc[kCrtcStartLow] = 0x80;
       },
       "start 3E80h"},
      {RegisterFile::crtc, kCrtcStartLow,
       [](RegisterFiles& f) {
         f.crtc[kCrtcStartHigh] = 0x3E;
         f.crtc[kCrtcStartLow] = 0x80;
       },
       "start 3E80h"},
      // Vertical counts take bits 8 and 9 from the overflow register.
      {RegisterFile::crtc, kCrtcVerticalTotal,
       [](RegisterFiles& f) {
         // BFh is 191. Bit 0 of the overflow register gives bit 8 of the total, adding 256, and
         // its bit 5, clear in 1Fh, gives bit 9. The register holds the total less 2, so 447 means
         // 449 lines.
         f.crtc[kCrtcVerticalTotal] = 0xBF;
         f.crtc[kCrtcOverflow] = 0x1F;
       },
       "449 lines a frame"},
      {RegisterFile::crtc, kCrtcVerticalDisplayEnd,
       [](RegisterFiles& f) {
         // 8Fh is 143. Here bit 1 of the overflow register adds the 256 and bit 6, clear, would
         // add 512. The register holds the last line shown, counted from 0, so 399 means 400
         // lines.
         f.crtc[kCrtcVerticalDisplayEnd] = 0x8F;
         f.crtc[kCrtcOverflow] = 0x1F;
       },
       "400 lines shown"},
      {RegisterFile::crtc, kCrtcModeControl, [](RegisterFiles& f) { f.crtc[kCrtcModeControl] = 0xE3; },
       "byte addressing"},
      {RegisterFile::crtc, kCrtcUnderline, [](RegisterFiles& f) { f.crtc[kCrtcUnderline] = 0x40; },
       "double-word, underline 0"},
      {RegisterFile::crtc, kCrtcCursorStart, [](RegisterFiles& f) { f.crtc[kCrtcCursorStart] = 0x20; }, "cursor off"},
      {RegisterFile::attribute, kAcModeControl, [](RegisterFiles& f) { f.attribute[kAcModeControl] = 0x41; },
       "graphics, 8-bit colour"},
      {RegisterFile::attribute, 0x07, [](RegisterFiles& f) { f.attribute[0x07] = 0x3F; }, "colour 3Fh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << register_file_name(c.file) << " " << int{c.index});
    // Each case gets its own register files, so bits set by one case cannot colour the meaning of
    // the next.
    RegisterFiles files;
    c.set(files);
    EXPECT_EQ(register_meaning(files, c.file, c.index), c.meaning);
  }
}

// The numbers in the views' lines: padded, zero-filled, and fractions
// rounded in their last place, carrying into the whole number.
TEST(NumberTextTest, WritesNumbersAsTheViewsShowThem) {
  struct Case {
    std::string written;
    std::string expected;
  };
  // A width pads but does not cut: 123 in two places stays 123, and 12345h in four digits keeps
  // all five. For fractions the width covers the whole text, point included, so 1234.50 gets three
  // spaces to fill ten. With no decimal places the point goes too, and 7 / 2 = 3.5 rounds up to 4.
  const Case cases[] = {
      {std::string(decimal(0)), "0"},
      {std::string(decimal(7, 2)), " 7"},
      {std::string(decimal(123, 2)), "123"},
      {std::string(decimal(18446744073709551615u)), "18446744073709551615"},
      {std::string(hex(0)), "0"},
      {std::string(hex(0x0A)), "A"},
      {std::string(hex(0x05, 2)), "05"},
      {std::string(hex(0x3E80, 4)), "3E80"},
      {std::string(hex(0x12345, 4)), "12345"},
      {std::string(fraction(0, kDotClockHz, 3)), "0.000"},
      {std::string(fraction(kDotClockHz * 3 / 2, kDotClockHz, 3)), "1.500"},
      {std::string(fraction(9995, 10000, 3)), "1.000"},  // 0.9995 rounds up into the units
      {std::string(fraction(9994, 10000, 3)), "0.999"},
      {std::string(fraction(kTicksPerMillisecond * 1234 + 12588, kTicksPerMillisecond, 2, 10)), "   1234.50"},
      {std::string(fraction(7, 2, 0)), "4"},
      {joined({"start ", hex(0x3E80, 4), "h", ""}), "start 3E80h"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.written, c.expected);
}

TEST(RegisterViewTest, AWatchedMachineMarksTheRegistersChangedSinceTheFrameBefore) {
  SoftwarePc machine;
  PcOperations pc(machine);
  WatchingSink sink;
  machine.set_frame_sink(&sink);
  machine.set_watched(true);
  std::vector<std::vector<RegisterRow>> seen;
  // The rows are taken during the hand-over and kept, because the changed marks compare one frame
  // with the one before and move on with the next frame.
  sink.at_frame = [&](const DisplayFrame&, KeyboardLine&) { seen.push_back(MachineView(machine).registers()); };
  pc.vga_set_mode(0x13);
  machine.advance_to(retrace_start(1));  // frames 0 and 1: the mode set, then nothing
  pc.vga_write_reg(VgaUnit::crtc, kCrtcMaxScanLine, 0x40);
  pc.set_map_mask(0x03);
  machine.advance_to(retrace_start(2));  // frame 2
  // Must hold before the indexing below, hence an assertion that ends the test.
  ASSERT_EQ(seen.size(), 3u);

  const auto changed = [](const std::vector<RegisterRow>& rows) {
    std::vector<std::string> names;
    for (const RegisterRow& row : rows)
      if (row.changed) names.emplace_back(row.name);
    return names;
  };
  EXPECT_FALSE(changed(seen[0]).empty()) << "the mode set changes registers";
  EXPECT_TRUE(changed(seen[1]).empty());
  // The names come in the order of the table, sequencer before CRTC, not in the order of the
  // writes: the maximum scan line was written first.
  EXPECT_EQ(changed(seen[2]), (std::vector<std::string>{"Map Mask", "Maximum Scan Line"}));
  // The low five bits of 40h are 0, and the register holds the row height less 1, hence 1 line.
  // The wording keeps its plural.
  EXPECT_EQ(row_of(seen[2], RegisterFile::crtc, kCrtcMaxScanLine).meaning, "1 lines a row");
}

TEST(DacViewTest, HoldsTheDacAndMarksTheEntriesWrittenAndChangedSinceTheFrameBefore) {
  SoftwarePc machine;
  PcOperations pc(machine);
  WatchingSink sink;
  machine.set_frame_sink(&sink);
  machine.set_watched(true);
  std::vector<DacView> seen;
  sink.at_frame = [&](const DisplayFrame&, KeyboardLine&) { seen.push_back(MachineView(machine).dac()); };
  pc.set_dac_entry(5, 63, 32, 1);
  pc.set_dac_entry(200, 0, 0, 0);  // written, but the colour it had
  machine.advance_to(retrace_start(1));
  ASSERT_EQ(seen.size(), 2u);
  for (unsigned i = 0; i < kDacEntries; ++i) {
    // Written and changed are separate marks: entry 200 was written with the black it already
    // held, so it counts as written but not as changed.
    EXPECT_EQ(seen[0][i].written, i == 5 || i == 200) << i;
    EXPECT_EQ(seen[0][i].changed, i == 5) << i;
    // Nothing is written during frame 1, so both marks must be gone again, while the colours
    // checked below remain.
    EXPECT_FALSE(seen[1][i].written) << i;
    EXPECT_FALSE(seen[1][i].changed) << i;
  }
  EXPECT_EQ(seen[1][5].red, 63);
  EXPECT_EQ(seen[1][5].green, 32);
  EXPECT_EQ(seen[1][5].blue, 1);
  // DAC components have six bits, so the full red of 63 must widen to 255, not to 63 * 4 = 252.
  EXPECT_EQ(seen[1][5].rgb(), RgbImage::rgb(255, widen_dac(32), widen_dac(1)));
}

TEST(RasterViewTest, PutsEachDacWritePageFlipAndWaitOnTheScanLineTheBeamWasOn) {
  PcConfig free_ports;
  // With port accesses taking no time, the writes below fall on the very line the clock was
  // advanced to and cannot drift onto later ones.
  free_ports.io_ticks = 0;
  SoftwarePc machine(free_ports);
  PcOperations pc(machine);
  WatchingSink sink;
  machine.set_frame_sink(&sink);
  machine.set_watched(true);
  std::vector<RasterView> seen;
  sink.at_frame = [&](const DisplayFrame&, KeyboardLine&) { seen.push_back(MachineView(machine).raster()); };
  machine.advance_to(retrace_start(0) + 1);                // frame 0 handed over; frame 1's activity begins
  machine.advance_to(kTicksPerFrame + 20 * kDotsPerLine);  // line 20 of frame 1's picture
  pc.set_dac_entry(9, 1, 2, 3);
  machine.advance_to(kTicksPerFrame + 100 * kDotsPerLine + 5);
  pc.set_display_start(16000);
  pc.wait_retrace_end();  // from line 100 to the end of retrace 1, across the hand-over
  machine.advance_to(retrace_start(2));
  ASSERT_EQ(seen.size(), 3u);

  // The reference is taken after the last push_back, as a growing vector would move its elements.
  const RasterView& frame1 = seen[1];
  for (unsigned line = 0; line < kLinesPerFrame; ++line) {
    SCOPED_TRACE(line);
    // One DAC entry takes three writes, for red, green and blue, and each is counted.
    EXPECT_EQ(frame1.lines[line].dac_writes, line == 20 ? 3 : 0);
    EXPECT_EQ(frame1.lines[line].start_written, line == 100);
    // The wait ran from line 100 until the hand-over at the retrace's start.
    EXPECT_EQ(frame1.lines[line].retrace_wait, line >= 100 && line <= kRetraceStartLine);
  }
  // In frame 2 it goes on from the retrace to the retrace's end.
  for (unsigned line = 0; line < kLinesPerFrame; ++line) {
    // Frame 2's activity begins at the hand-over, so its first lines are the retrace lines with
    // the highest numbers. The retrace's first line is marked in both frames, because the
    // hand-over cuts the wait there.
    EXPECT_EQ(seen[2].lines[line].retrace_wait, line >= kRetraceStartLine && line <= kRetraceEndLine) << line;
  }
}

TEST(KeyboardViewTest, ShowsTheBytesWaitingAndThoseDeliveredToTheHandlerWithTheirTimes) {
  SoftwarePc machine;
  start_dos_session(machine, default_dos_screen());
  machine.set_watched(true);
  // A handler that reads its byte and ends the interrupt.
  constexpr FarPointer kHandler{kProgramCodeSegment, 0x0240};
  machine.place_routine(kHandler, [&machine] {
    // Reading the data port takes the byte, which is what clears the unread mark checked at the
    // end.
    machine.in(port::kKeyboardData);
    // Without the end of interrupt the controller would keep the keyboard's request in service and
    // hold back the next bytes.
    machine.out(port::kPicCommand, InterruptController::kNonSpecificEoi);
  });
  dos_set_interrupt_vector(machine, kKeyboardVector, kHandler);
  // Moves the clock off zero, so that a time never filled in could not pass for the moment of
  // sending.
  machine.advance_to(3 * kTicksPerMillisecond);
  const Tick sent = machine.now();
  machine.cli();  // the bytes wait until interrupts are on
  for (const std::uint8_t b : {std::uint8_t{0x39}, std::uint8_t{0xB9}, std::uint8_t{0x01}}) machine.send_key_byte(b);
  // One tick lets the first byte reach the controller's output. It shows there as current and
  // unread, and the waiting list holds only the two bytes behind it.
  machine.spend(1);

  const KeyboardView held = MachineView(machine).keyboard();
  EXPECT_EQ(held.current, 0x39);
  EXPECT_TRUE(held.unread);
  ASSERT_EQ(held.waiting.size(), 2u);
  EXPECT_EQ(held.waiting[0].byte, 0xB9);
  EXPECT_EQ(held.waiting[1].byte, 0x01);
  // A waiting byte carries the time it was sent; a delivered one, further down, carries the time
  // it was delivered.
  EXPECT_EQ(held.waiting[0].time, sent);
  EXPECT_TRUE(held.delivered.empty());

  // Taken before interrupts go on: the first byte is already pending, so it must be delivered at
  // exactly this tick.
  const Tick on = machine.now();
  machine.sti();
  // Ten milliseconds leave ample room for three bytes that come about one millisecond apart.
  machine.spend(10 * kTicksPerMillisecond);
  const KeyboardView after = MachineView(machine).keyboard();
  EXPECT_TRUE(after.waiting.empty());
  EXPECT_FALSE(after.unread);
  ASSERT_EQ(after.delivered.size(), 3u);
  EXPECT_EQ(after.delivered[0].byte, 0x39);
  EXPECT_EQ(after.delivered[0].time, on);
  EXPECT_EQ(after.delivered[1].byte, 0xB9);
  // A lower bound, as the interval only says how soon the second byte may follow the first.
  EXPECT_GE(after.delivered[1].time, sent + KeyboardController::kByteInterval);  // a byte a millisecond
  EXPECT_EQ(after.delivered[2].byte, 0x01);
}

TEST(KeyboardViewTest, KeepsTheLatestDeliveredBytesOnly) {
  FrameActivity activity(SoftwarePc().vga(), 0);
  // Byte i arrives at tick 10 * i, so value and time can be checked against each other: the last
  // is byte 39 at tick 390.
  for (unsigned i = 0; i < 40; ++i) activity.key_delivered(i * 10, static_cast<std::uint8_t>(i));
  const auto kept = activity.delivered();
  ASSERT_EQ(kept.size(), FrameActivity::kDeliveredKept);
  // The oldest bytes are dropped first. With n kept, those left are 40 - n to 39, still in order
  // of arrival.
  EXPECT_EQ(kept.front().byte, 40 - FrameActivity::kDeliveredKept);
  EXPECT_EQ(kept.back().byte, 39);
  EXPECT_EQ(kept.back().time, 390u);
}

TEST(MachineViewTest, WatchingTheMachineChangesNoFrameAndNoMoment) {
  // The show from the loader to its first seconds, with and without a
  // watcher: the same pixels at the same virtual times.
  const auto run_show = [](bool watched) {
    testing::IntroRun run;
    run.machine.set_watched(watched);
    run.release_loader();
    std::vector<std::uint64_t> sums;
    RgbImage image;
    run.sink.watch = [&](const DisplayFrame& frame, KeyboardLine&) {
      frame.render(image);
      // The sum starts from the virtual time, so a frame with the same pixels handed over at
      // another moment still differs.
      std::uint64_t sum = run.machine.now();
      // Multiplying before each addition makes the order of the pixels count. The unsigned sum
      // wraps on overflow, which is well defined and the same in both runs.
      for (const std::uint32_t p : image.pixels) sum = sum * 1000003u + p;
      sums.push_back(sum);
      // The exception ends a show that would otherwise run on. It comes after the sum is stored,
      // so frame 400 is included.
      if (frame.number() == 400) throw HostStop{0};
    };
    run.run();
    return sums;
  };
  const auto plain = run_show(false);
  // Frames 0 to 400 make 401 sums. Checking the count first keeps two runs that both stopped early
  // from passing as equal.
  EXPECT_EQ(plain.size(), 401u);
  EXPECT_EQ(run_show(true), plain);
}

}  // namespace
}  // namespace unchained::platform
