// The VGA adapter as the intro drives it through the software PC: planar
// memory (map mask, chain 4, latched copies), the register files, the DAC,
// and input status 1 with the retrace wait built on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/pc_operations.h"
#include "platform/vga/palette.h"

namespace unchained::platform {
namespace {

// Drives the VGA model through the port and memory calls a DOS program would make, then compares
// the outcome with the adapter's own memory, registers and DAC or with what the ports read back.
// The memory tests share a fixture that starts in mode 13h, and all but the chain 4 test switch
// chain 4 off before their first write. The other tests build their own machine or bare adapter,
// so no state passes between them. The timing tests place the clock at a chosen tick, poll input
// status 1 from there and judge the result by where in the frame the clock then stands.
std::uint8_t plane_mark(unsigned plane, std::uint32_t offset) {
  return static_cast<std::uint8_t>(0x11 * (plane + 1) + offset * 7);
}

// Mode 13h as the BIOS sets it, the software PC fresh.
class VgaMemoryTest : public ::testing::Test {
 protected:
  VgaMemoryTest() { pc.vga_set_mode(0x13); }

  // Read, clear one bit, write back: the other memory mode bits stay as the mode set left them.
  // From here on the map mask alone picks the planes a write reaches, and the low offset bits no
  // longer do.
  void unchain() {
    const std::uint8_t memory_mode = pc.vga_read_reg(VgaUnit::sequencer, kSeqMemoryMode);
    pc.vga_write_reg(VgaUnit::sequencer, kSeqMemoryMode, static_cast<std::uint8_t>(memory_mode & ~kSeqChain4));
  }
  // One byte per plane at `offset`, through the map mask.
  void write_each_plane(std::uint16_t offset, const std::array<std::uint8_t, 4>& bytes) {
    // Masks 1, 2, 4 and 8 in turn let each byte through to one plane. This relies on write mode 0
    // and on chain 4 being off.
    for (unsigned p = 0; p < 4; ++p) {
      pc.set_map_mask(static_cast<std::uint8_t>(1u << p));
      pc.planar_write(offset, bytes[p]);
    }
    // Later writes in the tests count on all four planes being enabled again.
    pc.set_map_mask(0x0F);
  }
  // Looks straight into the adapter's memory, so a check neither depends on the read map nor
  // reloads the latches.
  std::array<std::uint8_t, 4> planes_at(std::uint32_t offset) const { return machine.vga().memory[offset]; }

  SoftwarePc machine;
  PcOperations pc{machine};
};

TEST_F(VgaMemoryTest, WriteModeZeroPutsTheByteInExactlyTheEnabledPlanes) {
  unchain();
  for (unsigned mask = 0; mask < 16; ++mask) {
    SCOPED_TRACE(mask);
    // Offsets lie three apart (100h, 103h, 106h and so on), so the byte after each one is still
    // zero when it is checked below.
    const auto offset = static_cast<std::uint16_t>(0x0100 + mask * 3);
    const std::array<std::uint8_t, 4> before = {0x10, 0x20, 0x30, 0x40};
    write_each_plane(offset, before);
    pc.set_map_mask(static_cast<std::uint8_t>(mask));
    pc.planar_write(offset, 0xC3);
    const auto after = planes_at(offset);
    for (unsigned p = 0; p < 4; ++p) {
      // For mask 5 (0101b) planes 0 and 2 must hold C3h, while planes 1 and 3 keep 20h and 40h.
      EXPECT_EQ(after[p], (mask >> p) & 1 ? 0xC3 : before[p]) << "plane " << p;
    }
    EXPECT_EQ(planes_at(offset + 1u), (std::array<std::uint8_t, 4>{}));
  }
}

TEST_F(VgaMemoryTest, ChainFourSendsEachOffsetToThePlaneOfItsLowBits) {
  const std::vector<std::uint16_t> offsets = {0, 1, 2, 3, 4, 321, 0x7FFE, 63999, 0xFFFF};
  for (const std::uint16_t a : offsets) {
    SCOPED_TRACE(a);
    // None of the listed offsets gives a zero here, so a stored value can be told from the cleared
    // planes.
    const auto value = static_cast<std::uint8_t>(a * 13 + 1);
    pc.planar_write(a, value);
    const unsigned plane = a & 3u;
    // The two low bits are dropped, not shifted out: offset 321 (141h) goes to plane 1 at 140h,
    // not at 50h.
    const std::uint32_t in_plane = a & 0xFFFCu;
    for (unsigned p = 0; p < 4; ++p) {
      EXPECT_EQ(machine.vga().plane(p, in_plane), p == plane ? value : 0) << "plane " << p;
    }
    EXPECT_EQ(pc.planar_read(a), value);
    // Offsets 0 to 3 share in-plane offset 0, and each round expects zeros in the three other
    // planes, so the byte has to be cleared before the next round.
    machine.vga().plane(plane, in_plane) = 0;
  }
}

TEST_F(VgaMemoryTest, WithoutChainFourAnOffsetIsOneByteInEachOfTheFourPlanes) {
  unchain();
  const std::vector<std::uint16_t> offsets = {0, 1, 2, 3, 80, 16000, 0xFFFF};
  for (const std::uint16_t a : offsets) {
    SCOPED_TRACE(a);
    pc.planar_write(a, 0x5A);  // map mask 0Fh
    EXPECT_EQ(planes_at(a), (std::array<std::uint8_t, 4>{0x5A, 0x5A, 0x5A, 0x5A}));
    // Marks of neighbouring planes differ by 11h, so a byte read from the wrong plane cannot pass
    // as the right one.
    const std::array<std::uint8_t, 4> marks = {plane_mark(0, a), plane_mark(1, a), plane_mark(2, a), plane_mark(3, a)};
    write_each_plane(a, marks);
    EXPECT_EQ(planes_at(a), marks);
    for (std::uint8_t p = 0; p < 4; ++p) {
      // The read map chooses which plane's byte a read returns; the map mask, back at 0Fh here,
      // governs writes only.
      pc.vga_write_reg(VgaUnit::graphics, kGcReadMap, p);
      EXPECT_EQ(pc.planar_read(a), marks[p]) << "read map " << int{p};
    }
    pc.vga_write_reg(VgaUnit::graphics, kGcReadMap, 0);
  }
  // Neighbours stay untouched: byte 4 of every plane was never written.
  EXPECT_EQ(planes_at(4), (std::array<std::uint8_t, 4>{}));
}

// One copy through the latches: the byte at source goes to destination in the planes of map_mask,
// while the CPU writes a value that must leave no trace. A mask of 0 must change nothing at all.
struct LatchedCopyCase {
  std::uint16_t source;
  std::uint16_t destination;
  std::uint8_t map_mask;
  std::uint8_t written;
};

TEST_F(VgaMemoryTest, WriteModeOneCopiesTheLatchesToTheEnabledPlanesWhateverIsWritten) {
  unchain();
  const std::vector<LatchedCopyCase> cases = {
      {0x0000, 0x0001, 0x0F, 0x00}, {0x1234, 0xFFFF, 0x0F, 0xFF}, {0x3E80, 0x0000, 0x0F, 0x5A},
      {0x0010, 0x0020, 0x05, 0xA5}, {0x0030, 0x0040, 0x0A, 0x00}, {0x0050, 0x0060, 0x01, 0xFF},
      {0x0070, 0x0080, 0x00, 0x77},
  };
  for (const LatchedCopyCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.source << " -> " << c.destination << " mask " << int{c.map_mask}
                                      << " value " << int{c.written});
    const std::array<std::uint8_t, 4> source = {plane_mark(0, c.source), plane_mark(1, c.source),
                                                plane_mark(2, c.source), plane_mark(3, c.source)};
    // Old contents that differ by plane show which planes the copy left alone.
    const std::array<std::uint8_t, 4> old = {0xE0, 0xE1, 0xE2, 0xE3};
    write_each_plane(c.source, source);
    write_each_plane(c.destination, old);

    // The low two bits of this register are the write mode: 41h selects mode 1, and 40h further
    // down returns to mode 0 with the other bits kept.
    pc.vga_write_reg(VgaUnit::graphics, kGcMode, 0x41);
    pc.set_map_mask(c.map_mask);
    // The returned byte is of no interest. The read loads all four latches, whatever the map mask
    // says, and must come before the write that stores them.
    pc.planar_read(c.source);
    pc.planar_write(c.destination, c.written);
    // Without the return to write mode 0, the next case's write_each_plane would store latches in
    // place of its bytes.
    pc.vga_write_reg(VgaUnit::graphics, kGcMode, 0x40);
    pc.set_map_mask(0x0F);

    const auto copied = planes_at(c.destination);
    for (unsigned p = 0; p < 4; ++p) {
      // With mask 05h planes 0 and 2 take the source marks, and planes 1 and 3 keep E1h and E3h.
      EXPECT_EQ(copied[p], (c.map_mask >> p) & 1 ? source[p] : old[p]) << "plane " << p;
    }
    EXPECT_EQ(planes_at(c.source), source);
  }
}

TEST_F(VgaMemoryTest, WriteModeOneCopiesAWholePageByteForByte) {
  unchain();
  constexpr std::uint16_t kPage = 16000;
  // Filled directly in adapter memory, which needs no map mask changes for the 64000 bytes.
  for (unsigned p = 0; p < 4; ++p)
    for (std::uint32_t o = 0; o < kPage; ++o) machine.vga().plane(p, o) = plane_mark(p, o * 5 + p);
  pc.vga_write_reg(VgaUnit::graphics, kGcMode, 0x41);
  for (std::uint16_t o = 0; o < kPage; ++o) {
    pc.planar_read(o);
    // The highest destination is 31999, well inside 16 bits. The CPU writes 0, so a copy that took
    // the CPU's byte would leave a blank page.
    pc.planar_write(static_cast<std::uint16_t>(kPage + o), 0);
  }
  const auto& memory = machine.vga().memory;
  // An element of memory holds the bytes of all four planes at one offset, so this single
  // comparison covers the whole page.
  EXPECT_TRUE(std::equal(memory.begin(), memory.begin() + kPage, memory.begin() + kPage));
}

// A value to write to one register and expect back unchanged. The CRTC registers chosen lie
// outside 00h-07h, which a mode set leaves write-protected.
struct RegisterCase {
  VgaUnit unit;
  std::uint8_t index;
  std::uint8_t value;
};

TEST(VgaRegisterTest, RegistersReadBackWhatWasWritten) {
  const std::vector<RegisterCase> cases = {
      {VgaUnit::sequencer, kSeqClockingMode, 0x21}, {VgaUnit::sequencer, kSeqMapMask, 0x05},
      {VgaUnit::sequencer, kSeqMemoryMode, 0x06},   {VgaUnit::crtc, kCrtcMaxScanLine, 0x4D},
      {VgaUnit::crtc, kCrtcStartHigh, 0x3E},        {VgaUnit::crtc, kCrtcStartLow, 0x80},
      {VgaUnit::crtc, kCrtcOffset, 0x28},           {VgaUnit::crtc, kCrtcUnderline, 0x00},
      {VgaUnit::crtc, kCrtcModeControl, 0xE3},      {VgaUnit::crtc, kCrtcLineCompare, 0x7F},
      {VgaUnit::graphics, kGcReadMap, 0x03},        {VgaUnit::graphics, kGcMode, 0x41},
      {VgaUnit::graphics, kGcBitMask, 0x81},
  };
  for (const std::uint8_t mode : {std::uint8_t{0x03}, std::uint8_t{0x13}}) {
    SoftwarePc machine;
    PcOperations pc(machine);
    pc.vga_set_mode(mode);
    for (const RegisterCase& c : cases) {
      // All registers are written before the first is read, so a write that spilled into another
      // register of the list would show.
      pc.vga_write_reg(c.unit, c.index, c.value);
    }
    for (const RegisterCase& c : cases) {
      EXPECT_EQ(pc.vga_read_reg(c.unit, c.index), c.value)
          << "mode " << int{mode} << " unit " << static_cast<int>(c.unit) << " index " << int{c.index};
    }
  }
}

// A VGA BIOS leaves CRTC 00h-07h write-protected (11h = 8Eh) in both modes.
TEST(VgaRegisterTest, ModeSetLeavesTheTimingRegistersProtected) {
  for (const std::uint8_t mode : {std::uint8_t{0x03}, std::uint8_t{0x13}}) {
    SCOPED_TRACE(::testing::Message() << "mode " << std::hex << int{mode});
    SoftwarePc machine;
    PcOperations pc(machine);
    pc.vga_set_mode(mode);
    EXPECT_EQ(pc.vga_read_reg(VgaUnit::crtc, kCrtcVerticalRetraceEnd), 0x8E);
    const std::uint8_t total = pc.vga_read_reg(VgaUnit::crtc, kCrtcHorizontalTotal);
    const std::uint8_t overflow = pc.vga_read_reg(VgaUnit::crtc, kCrtcOverflow);
    pc.vga_write_reg(VgaUnit::crtc, kCrtcHorizontalTotal, static_cast<std::uint8_t>(total + 1));
    // Flips bits 0 and 4. Bit 4 is bit 8 of the line compare value and the one bit of this
    // register that the protection lets through, hence the expected overflow ^ 10h.
    pc.vga_write_reg(VgaUnit::crtc, kCrtcOverflow, static_cast<std::uint8_t>(overflow ^ 0x11));
    EXPECT_EQ(pc.vga_read_reg(VgaUnit::crtc, kCrtcHorizontalTotal), total);
    EXPECT_EQ(pc.vga_read_reg(VgaUnit::crtc, kCrtcOverflow), overflow ^ 0x10) << "only the line compare bit passes";

    // Clearing the protect bit, as a program that retimes the display does.
    const std::uint8_t retrace_end = pc.vga_read_reg(VgaUnit::crtc, kCrtcVerticalRetraceEnd);
    pc.vga_write_reg(VgaUnit::crtc, kCrtcVerticalRetraceEnd, static_cast<std::uint8_t>(retrace_end & ~kCrtcProtect));
    // The same write that was ignored above must now take effect, which shows that the protect bit
    // alone held it back.
    pc.vga_write_reg(VgaUnit::crtc, kCrtcHorizontalTotal, static_cast<std::uint8_t>(total + 1));
    EXPECT_EQ(pc.vga_read_reg(VgaUnit::crtc, kCrtcHorizontalTotal), total + 1);
  }
}

// ---------------------------------------------------------------- CRTC addressing

struct CrtcAddressCase {
  std::uint8_t underline;     // CRTC 14h
  std::uint8_t mode_control;  // CRTC 17h
  std::uint32_t counter;
  std::uint32_t plane_offset;  // worked out by hand
};

TEST(CrtcAddressingTest, TheMemoryAddressCounterTurnsIntoAPlaneOffsetByTheAddressingMode) {
  // Two rows worked through: in word mode 8001h doubles to 10002h and wraps to 0002h, then bit 15
  // of the counter fills bit 0 and gives 0003h. In double word mode 4001h times four wraps to
  // 0004h, and counter bit 14 in bit 0 gives 0005h.
  const std::array<CrtcAddressCase, 9> kCases = {{
      {0x00, 0xE3, 0x1234, 0x1234},  // bytes
      {0x00, 0xE3, 0x1FFFF, 0xFFFF},
      {0x00, 0xA3, 0x2001, 0x4002},  // words, bit 0 from bit 15
      {0x00, 0xA3, 0x8001, 0x0003},
      {0x00, 0x83, 0x2001, 0x4003},  // words, bit 0 from bit 13
      {0x00, 0x83, 0x8001, 0x0002},
      {0x40, 0xA3, 0x0123, 0x048C},  // double words, bits 0-1 from bits 14-15
      {0x40, 0xE3, 0x4001, 0x0005},  // double words win over byte mode
      {0x40, 0xA3, 0xC000, 0x0003},
  }};
  for (const auto& c : kCases) {
    // A bare adapter with its registers stored directly: no mode set has run, so the address
    // calculation depends on just these three values.
    VgaAdapter vga;
    vga.crtc[kCrtcUnderline] = c.underline;
    vga.crtc[kCrtcModeControl] = c.mode_control;
    vga.crtc[kCrtcOffset] = 0x28;
    const CrtcAddressing addressing = vga.crtc_addressing();
    EXPECT_EQ(addressing.plane_offset(c.counter), c.plane_offset)
        << std::hex << "14h " << int{c.underline} << " 17h " << int{c.mode_control} << " counter " << c.counter;
    // The byte mode bit (40h of 17h) counts only while double word addressing is off.
    EXPECT_EQ(addressing.is_byte_mode(), c.underline == 0 && (c.mode_control & 0x40) != 0);
    EXPECT_EQ(addressing.row_advance, 80u) << "the offset register counts words";
  }
}

// ---------------------------------------------------------------- DAC

Palette test_palette() {
  Palette palette{};
  // Values stay below 64, so the DAC's six bits hold them unchanged. The i / 3 term keeps the
  // pattern from repeating every 64 bytes, which could hide a misplaced block.
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>((i * 37 + i / 3) % 64);
  return palette;
}

// Sets the read index once and lets the data port step through red, green and blue and on to the
// next entry. count is in bytes, three to an entry, and the DAC's index is left where the last
// read put it.
std::vector<std::uint8_t> read_dac(SoftwarePc& machine, std::uint8_t first, std::size_t count) {
  machine.out(vga_port::kDacReadIndex, first);
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < count; ++i) bytes.push_back(machine.in(vga_port::kDacData));
  return bytes;
}

TEST(DacTest, LoadDacFillsAllEntriesThroughTheAutoIncrementingIndex) {
  SoftwarePc machine;
  PcOperations pc(machine);
  pc.vga_set_mode(0x13);
  const Palette palette = test_palette();
  pc.load_dac(palette);
  // Checked twice: here in the adapter's own array, then through the ports as a program would read
  // it.
  EXPECT_EQ(machine.vga().dac, palette);
  EXPECT_EQ(read_dac(machine, 0, 768), std::vector<std::uint8_t>(palette.begin(), palette.end()));
  EXPECT_EQ(machine.in(vga_port::kDacWriteIndex), 0) << "768 bytes bring the write index round to 0";
  // Interrupts must be enabled once load_dac has returned.
  EXPECT_TRUE(machine.interrupt_flag());
}

TEST(DacTest, SetDacEntryChangesOnlyItsEntryAfterALoad) {
  SoftwarePc machine;
  PcOperations pc(machine);
  const Palette palette = test_palette();
  pc.load_dac(palette);
  pc.set_dac_entry(0x80, 1, 32, 63);
  pc.set_dac_entry(0x00, 63, 0, 7);
  Palette expected = palette;
  // Entries are three bytes each, so entry 80h starts at byte 384.
  expected[0x80 * 3] = 1;
  expected[0x80 * 3 + 1] = 32;
  expected[0x80 * 3 + 2] = 63;
  expected[0] = 63;
  expected[1] = 0;
  expected[2] = 7;
  EXPECT_EQ(machine.vga().dac, expected);
}

TEST(DacTest, IndexWrapsAfterEntry255AndValuesAreSixBits) {
  SoftwarePc machine;
  PcOperations pc(machine);
  machine.out(vga_port::kDacWriteIndex, 0xFF);
  // The first three bytes fill entry 255 and the next three land in entry 0. Only the low six bits
  // count: 40h becomes 00h, FFh becomes 3Fh, 7Eh becomes 3Eh and C0h becomes 00h.
  for (const std::uint8_t v : std::array<std::uint8_t, 6>{0x3F, 0x40, 0xFF, 0x01, 0x7E, 0xC0})
    machine.out(vga_port::kDacData, v);
  EXPECT_EQ(read_dac(machine, 0xFF, 3), (std::vector<std::uint8_t>{0x3F, 0x00, 0x3F}));
  EXPECT_EQ(read_dac(machine, 0x00, 3), (std::vector<std::uint8_t>{0x01, 0x3E, 0x00}));
  // Entry 0 was the last one completed, by the writes and by the latest read alike, so the index
  // stands one past it.
  EXPECT_EQ(machine.in(vga_port::kDacWriteIndex), 0x01);
  // Reading wraps the same way.
  EXPECT_EQ(read_dac(machine, 0xFF, 6), (std::vector<std::uint8_t>{0x3F, 0x00, 0x3F, 0x01, 0x3E, 0x00}));

  Palette loud{};
  loud.fill(0xFF);
  pc.load_dac(loud);
  // ASSERT stops at the first wrong byte instead of reporting up to 768 of them.
  for (const std::uint8_t v : machine.vga().dac) ASSERT_EQ(v, 0x3F);
}

// Every read of the DAC data port moves its index on, so equal answers in a
// row are not a poll: reading back 768 bytes costs just their I/O cycles.
TEST(DacTest, ReadingTheDacBackCostsOnlyItsIoCycles) {
  SoftwarePc machine;
  PcOperations pc(machine);
  // An all-black palette makes every read return 0, the case that looks most like a program
  // polling a port.
  Palette black{};
  pc.load_dac(black);
  const Tick before = machine.now();
  const auto bytes = read_dac(machine, 0, 768);
  EXPECT_EQ(bytes, std::vector<std::uint8_t>(768, 0));
  // One write of the index and 768 data reads make 769 I/O cycles.
  EXPECT_LE(machine.now() - before, 769 * machine.config().io_ticks);
}

// ---------------------------------------------------------------- input status 1

// Ends a wait that runs past the frame it should have ended in: the test
// fails instead of hanging.
class Watchdog final : public FrameSink {
 public:
  // last_frame is the highest frame number that may still be displayed. A test sets it a little
  // beyond the frame its wait should end in.
  explicit Watchdog(std::uint64_t last_frame) : last_frame_(last_frame) {}
  void on_display_frame(const DisplayFrame& frame, KeyboardLine&) override {
    // The exception leaves through the machine's frame delivery and the waiting call, and
    // ASSERT_NO_THROW in the test reports it.
    if (frame.number() > last_frame_) throw HostStop{1};
  }

 private:
  std::uint64_t last_frame_;
};

// A beam position within a frame and the whole status byte expected there: bit 0 is set outside
// the visible area, bit 3 during vertical retrace, so retrace lines read 09h.
struct StatusCase {
  Tick line;
  Tick dot;
  std::uint8_t status;
};

TEST(RetracePollTest, InputStatusShowsBlankingAndRetraceAtTheirEdges) {
  const std::vector<StatusCase> cases = {
      {0, 0, 0x00},     {0, 639, 0x00},   {0, 640, 0x01}, {0, 799, 0x01},   {200, 320, 0x00},
      {399, 639, 0x00}, {399, 640, 0x01}, {400, 0, 0x01}, {411, 799, 0x01}, {412, 0, 0x09},
      {412, 400, 0x09}, {413, 799, 0x09}, {414, 0, 0x01}, {448, 799, 0x01},
  };
  for (const std::uint64_t frame : {0u, 1u, 57u}) {
    for (const StatusCase& c : cases) {
      // A fresh machine for each position, so the answer cannot depend on earlier reads.
      SoftwarePc machine;
      machine.advance_to(frame * kTicksPerFrame + c.line * kDotsPerLine + c.dot);
      EXPECT_EQ(machine.in(vga_port::kInputStatus1), c.status)
          << "frame " << frame << " line " << c.line << " dot " << c.dot;
    }
  }
}

TEST(RetracePollTest, RetraceBitOnlyInLines412And413AndBlankingBitOutsideTheVisibleArea) {
  SoftwarePc machine;
  const Tick base = 3 * kTicksPerFrame;
  for (Tick line = 0; line < kLinesPerFrame; ++line) {
    // Dot 100 lies in the visible part of a line and dot 700 in its horizontal blanking, so both
    // values of the blanking bit occur on visible lines.
    for (const Tick dot : {Tick{100}, Tick{700}}) {
      machine.out(0x80, 0);  // something else in between: each read is a fresh one
      machine.advance_to(base + line * kDotsPerLine + dot);
      const std::uint8_t status = machine.in(vga_port::kInputStatus1);
      const bool retrace = line == 412 || line == 413;
      const bool blank = line >= 400 || dot >= 640;
      ASSERT_EQ((status & kStatusVerticalRetrace) != 0, retrace) << "line " << line << " dot " << dot;
      ASSERT_EQ((status & kStatusDisplayDisabled) != 0, blank) << "line " << line << " dot " << dot;
    }
  }
}

struct RetraceWaitCase {
  Tick start;           // within frame 5
  std::uint64_t frame;  // whose retrace end the wait returns at
};

TEST(RetracePollTest, WaitRetraceEndReturnsJustAfterTheNextRetraceEnds) {
  constexpr Tick kFrame5 = 5 * kTicksPerFrame;
  const std::vector<RetraceWaitCase> cases = {
      {0, 5},
      {200 * kDotsPerLine + 17, 5},
      {411 * kDotsPerLine + 799, 5},
      {412 * kDotsPerLine, 5},  // inside the retrace: its own end
      {413 * kDotsPerLine + 700, 5},
      {414 * kDotsPerLine, 6},  // just over: the next one
      {430 * kDotsPerLine + 3, 6},
      {448 * kDotsPerLine + 799, 6},
  };
  for (const RetraceWaitCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "line " << c.start / kDotsPerLine << " dot " << c.start % kDotsPerLine);
    SoftwarePc machine;
    PcOperations pc(machine);
    machine.advance_to(kFrame5 + c.start);
    // Two frames of slack let a late return fail on the checks below, while an endless wait still
    // stops.
    Watchdog watchdog(c.frame + 2);
    machine.set_frame_sink(&watchdog);
    ASSERT_NO_THROW(pc.wait_retrace_end());
    EXPECT_EQ(machine.now() / kTicksPerFrame, c.frame);
    const Tick in_frame = machine.now() % kTicksPerFrame;
    EXPECT_GE(in_frame, kRetraceEndLine * kDotsPerLine);
    // The wait learns of the retrace's end only at a read, so it returns a little late; up to four
    // I/O cycles are accepted.
    EXPECT_LE(in_frame, kRetraceEndLine * kDotsPerLine + 4 * machine.config().io_ticks);
    EXPECT_EQ(machine.frames_displayed(), c.frame + 1) << "the frame is taken before the wait ends";
  }
}

TEST(RetracePollTest, WaitRetraceEndTwiceInARowAdvancesExactlyOneFrame) {
  SoftwarePc machine;
  PcOperations pc(machine);
  Watchdog watchdog(5);
  machine.set_frame_sink(&watchdog);
  machine.advance_to(2 * kTicksPerFrame + 123 * kDotsPerLine);
  ASSERT_NO_THROW(pc.wait_retrace_end());
  const Tick first = machine.now();
  ASSERT_NO_THROW(pc.wait_retrace_end());
  const Tick second = machine.now();
  EXPECT_EQ(first / kTicksPerFrame, 2u);
  EXPECT_EQ(second / kTicksPerFrame, 3u);
  // No tolerance here: both waits must end at the same point of their frames, or repeated waits
  // would drift.
  EXPECT_EQ(second - first, kTicksPerFrame);
}

TEST(RetracePollTest, SevenHundredRetraceWaitsTakeSevenHundredFramesOfVirtualTime) {
  SoftwarePc machine;
  PcOperations pc(machine);
  Watchdog watchdog(702);
  machine.set_frame_sink(&watchdog);
  ASSERT_NO_THROW(for (int i = 0; i < 700; ++i) pc.wait_retrace_end());
  // The first wait, started at tick 0, ends within frame 0, so the 700th ends in frame 699, with
  // 700 frames displayed.
  EXPECT_EQ(machine.now() / kTicksPerFrame, 699u);
  EXPECT_EQ(machine.frames_displayed(), 700u);
  const Tick in_frame = machine.now() % kTicksPerFrame;
  EXPECT_GE(in_frame, kRetraceEndLine * kDotsPerLine);
  // The bound is the same as for a single wait, so no delay may build up over 700 frames.
  EXPECT_LE(in_frame, kRetraceEndLine * kDotsPerLine + 4 * machine.config().io_ticks);
}

TEST(RetracePollTest, WaitDisplayActiveReturnsInsideTheVisibleArea) {
  // Starts in the visible area, in horizontal blanking, in vertical blanking and ten dots or less
  // before the frame's end. From the last two the wait runs on into the next frame, which is why
  // only the position within a frame is checked.
  for (const Tick start :
       {Tick{0}, Tick{640}, 100 * kDotsPerLine + 700, 405 * kDotsPerLine, 448 * kDotsPerLine + 790}) {
    SoftwarePc machine;
    PcOperations pc(machine);
    machine.advance_to(kTicksPerFrame + start);
    Watchdog watchdog(3);
    machine.set_frame_sink(&watchdog);
    ASSERT_NO_THROW(pc.wait_display_active()) << "start " << start;
    const Tick in_frame = machine.now() % kTicksPerFrame;
    // The read that saw the display active was at most one I/O cycle ago.
    const Tick seen = in_frame - machine.config().io_ticks;
    EXPECT_LT(seen / kDotsPerLine, kVisibleLines) << "start " << start;
    EXPECT_LT(seen % kDotsPerLine, kVisibleDots) << "start " << start;
  }
}

}  // namespace
}  // namespace unchained::platform
