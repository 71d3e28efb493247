// The video BIOS, DOS and system ROM services of the software PC, as the
// intro calls them through the platform.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bios_data_area.h"
#include "platform/dos.h"
#include "platform/pc_operations.h"

namespace unchained::platform {
namespace {

// Copies one byte per character and adds no terminator, so an embedded nul survives and a missing
// dollar stays missing.
std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// ---------------------------------------------------------------- video BIOS

TEST(VideoBiosTest, ModeThreeGivesAClearedEightyByTwentyFiveScreen) {
  SoftwarePc machine;
  PcOperations pc(machine);
  start_dos_session(machine, default_dos_screen());  // text on screen, cursor below it
  pc.vga_set_mode(0x13);
  // Dirties the memory so that the blank cells below must come from the mode set. A step of 7
  // shares no factor with 4, so under chain 4 the writes reach all four planes.
  for (std::uint16_t o = 0; o < 64000; o += 7) pc.planar_write(o, 0xAB);
  pc.vga_set_mode(0x03);

  for (std::uint16_t cell = 0; cell < 80 * 25; ++cell) {
    // A cell is a character byte followed by its attribute: cell 81 lies at offsets 162 and 163.
    // 0x07 is light grey on black.
    ASSERT_EQ(pc.text_memory_read(static_cast<std::uint16_t>(2 * cell)), 0x20) << "cell " << cell;
    ASSERT_EQ(pc.text_memory_read(static_cast<std::uint16_t>(2 * cell + 1)), 0x07) << "cell " << cell;
  }
  // The low five bits hold 15, the last scan line of a character row: 16 lines each, 400 for 25
  // rows.
  EXPECT_EQ(pc.vga_read_reg(VgaUnit::crtc, kCrtcMaxScanLine), 0x4F);
  const ModeInfo mode = pc.vga_get_mode();
  EXPECT_EQ(mode.mode, 0x03);
  EXPECT_EQ(mode.columns, 80);
  EXPECT_EQ(bios_get_mode(machine).columns, 80);
  // The BIOS keeps the row count less one, so 25 rows read as 24.
  EXPECT_EQ(pc.bios_text_rows(), 24);
  // The 80 x 25 x 2 = 4000 bytes of the screen are reported as a page size rounded up to 4096.
  EXPECT_EQ(pc.bios_regen_bytes(), 4096);
  // Cursor at the top left: in the BIOS data area and in the CRTC.
  EXPECT_EQ(machine.read_low_word(bda::kCursorPositions), 0);
  EXPECT_EQ(pc.vga_read_reg(VgaUnit::crtc, kCrtcCursorHigh), 0);
  EXPECT_EQ(pc.vga_read_reg(VgaUnit::crtc, kCrtcCursorLow), 0);
  EXPECT_EQ(pc.vga_read_reg(VgaUnit::crtc, kCrtcStartHigh), 0);
  EXPECT_EQ(pc.vga_read_reg(VgaUnit::crtc, kCrtcStartLow), 0);
}

TEST(VideoBiosTest, TheDosSessionIsInModeThreeWithItsScreenAndTheCursorBelowIt) {
  SoftwarePc machine;
  PcOperations pc(machine);
  // The empty first line shows that an empty string still takes up a row.
  const std::vector<std::string> screen = {"", "C:\\>dir", "C:\\>"};
  start_dos_session(machine, screen);
  EXPECT_EQ(pc.vga_get_mode().mode, 0x03);
  EXPECT_EQ(pc.vga_get_mode().columns, 80);
  for (std::size_t row = 0; row < 25; ++row) {
    // Rows beyond the given lines, like columns beyond a line's end, must hold spaces.
    const std::string line = row < screen.size() ? screen[row] : "";
    for (std::size_t column = 0; column < 80; ++column) {
      const auto at = static_cast<std::uint16_t>(row * 160 + column * 2);
      const char want = column < line.size() ? line[column] : ' ';
      ASSERT_EQ(pc.text_memory_read(at), static_cast<std::uint8_t>(want)) << "row " << row << " column " << column;
      ASSERT_EQ(pc.text_memory_read(static_cast<std::uint16_t>(at + 1)), 0x07);
    }
  }
  // The BIOS cursor word has the row in its high byte and the column in its low byte.
  EXPECT_EQ(machine.read_low_word(bda::kCursorPositions), 3 << 8) << "row 3, column 0";
  const unsigned location =
      pc.vga_read_reg(VgaUnit::crtc, kCrtcCursorHigh) << 8 | pc.vga_read_reg(VgaUnit::crtc, kCrtcCursorLow);
  // The CRTC counts character cells, not bytes, so row 3 is 240 and not 480.
  EXPECT_EQ(location, 3u * 80u);
}

TEST(VideoBiosTest, ModeThirteenIsSetAndReportedAndClearsTheScreen) {
  SoftwarePc machine;
  PcOperations pc(machine);
  start_dos_session(machine, default_dos_screen());
  pc.vga_set_mode(0x13);
  const ModeInfo mode = pc.vga_get_mode();
  EXPECT_EQ(mode.mode, 0x13);
  // The BIOS counts text columns even in graphics: 320 pixels at 8 per character give 40.
  EXPECT_EQ(mode.columns, 40);
  EXPECT_EQ(machine.read_low(bda::kVideoMode), 0x13);
  for (std::uint32_t o = 0; o < 64000; ++o) ASSERT_EQ(pc.planar_read(static_cast<std::uint16_t>(o)), 0) << o;
  EXPECT_EQ(pc.vga_read_reg(VgaUnit::sequencer, kSeqMemoryMode) & kSeqChain4, kSeqChain4) << "chain 4";
  EXPECT_EQ(pc.vga_read_reg(VgaUnit::sequencer, kSeqMapMask), 0x0F) << "all planes enabled";
  // 0x28 is 40; with doubleword addressing each unit is 8 bytes, which makes a row of 320.
  EXPECT_EQ(pc.vga_read_reg(VgaUnit::crtc, kCrtcOffset), 0x28);
  EXPECT_EQ(pc.vga_read_reg(VgaUnit::crtc, kCrtcUnderline) & kCrtcDoubleWord, kCrtcDoubleWord)
      << "doubleword addressing";

  // And back.
  pc.vga_set_mode(0x03);
  EXPECT_EQ(pc.vga_get_mode().mode, 0x03);
  EXPECT_EQ(pc.vga_get_mode().columns, 80);
}

TEST(VideoBiosTest, ModeThirteenLoadsTheDefaultPaletteStart) {
  SoftwarePc machine;
  PcOperations pc(machine);
  // No DOS session is started, so the colours checked here come from the mode set alone.
  pc.vga_set_mode(0x13);
  // The 16 CGA colours, then the grey ramp from black to white.
  const auto& dac = machine.vga().dac;
  // Components run from 0 to 63, so 21 and 42 are one and two thirds of full. Entry 6 has its
  // green halved, giving brown instead of dark yellow.
  const std::vector<std::array<std::uint8_t, 3>> cga = {
      {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
      {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  for (unsigned i = 0; i < 16; ++i) {
    // The outer parentheses keep the commas inside from splitting the macro's arguments.
    EXPECT_EQ((std::array<std::uint8_t, 3>{dac[3 * i], dac[3 * i + 1], dac[3 * i + 2]}), cga[i]) << "entry " << i;
  }
  EXPECT_EQ(dac[3 * 16], 0);
  EXPECT_EQ(dac[3 * 31], 63);
}

// Pairs an adapter to configure with the display code its BIOS must report.
struct CombinationCase {
  AdapterKind adapter;
  std::uint8_t active_display;
};

TEST(VideoBiosTest, DisplayCombinationQueryNamesTheAdapter) {
  for (const CombinationCase c : {CombinationCase{AdapterKind::vga, 0x08}, CombinationCase{AdapterKind::ega, 0x04}}) {
    PcConfig config;
    config.adapter = c.adapter;
    SoftwarePc machine(config);
    PcOperations pc(machine);
    start_dos_session(machine, default_dos_screen());
    const DisplayCombination combination = pc.vga_display_combination();
    // A supported call answers with its own function number, 0x1A, so the status is the same for
    // both adapters and only the display code tells them apart.
    EXPECT_EQ(combination.status, 0x1A);
    EXPECT_EQ(combination.active_display, c.active_display);
  }
}

// ---------------------------------------------------------------- DOS

class DosTest : public ::testing::Test {
 protected:
  // The fixture starts each test in a fresh DOS session whose printed bytes collect in console.
  DosTest() : machine(console_config()) { start_dos_session(machine, default_dos_screen()); }
  PcConfig console_config() {
    PcConfig config;
    // Output is appended, so it adds up over several calls until a test clears it.
    config.console = [this](std::string_view bytes) { console.append(bytes); };
    return config;
  }

  // The order of these members matters: console must exist before the machine whose callback
  // appends to it, and the machine before pc, which is built on it.
  std::string console;
  SoftwarePc machine;
  PcOperations pc{machine};
};

// Both fields are std::string because a case may contain a nul, which would cut a C string short.
struct DollarCase {
  std::string text;
  std::string printed;
};

TEST_F(DosTest, PrintDollarStringWritesTheBytesBeforeTheFirstDollarExactly) {
  // The dollar appears at the end, in the middle, at the start and not at all. The explicit
  // lengths carry the text past its nul: 11 bytes with the dollar, 10 without.
  const std::vector<DollarCase> cases = {
      {"Hello$", "Hello"},
      {"Hello$World$", "Hello"},
      {"line\n\rnext\r\n$tail", "line\n\rnext\r\n"},
      {"$after", ""},
      {"no dollar at all", "no dollar at all"},
      {"", ""},
      {std::string("nul\0inside$", 11), std::string("nul\0inside", 10)},
      {"\xDB\xB2\xB1\xB0 \x07$", "\xDB\xB2\xB1\xB0 \x07"},
  };
  for (const DollarCase& c : cases) {
    console.clear();
    const std::vector<std::uint8_t> text = bytes_of(c.text);
    pc.print_dollar_string(text);
    EXPECT_EQ(console, c.printed) << "for " << ::testing::PrintToString(c.text);
  }
  // Two calls without a clear between them show that printing adds no line break or other
  // separator.
  console.clear();
  pc.print_dollar_string(bytes_of("one $"));
  pc.print_dollar_string(bytes_of("two$"));
  EXPECT_EQ(console, "one two");
}

TEST_F(DosTest, ATextWithoutDollarStopsAtTheEndOfItsBuffer) {
  // The buffer is a view into a longer block: nothing past its end is printed.
  const std::vector<std::uint8_t> block = bytes_of("visible|hidden$");
  // The view covers bytes 0 to 6, while the block's only dollar is at index 14, so the length
  // alone has to stop the output.
  pc.print_dollar_string(std::span<const std::uint8_t>(block.data(), 7));
  EXPECT_EQ(console, "visible");
}

TEST(DosConsoleTest, PrintingWithoutAConsoleIsHarmless) {
  SoftwarePc machine;
  PcOperations pc(machine);
  // The default configuration sets no console callback; the test passes if the call simply
  // returns.
  pc.print_dollar_string(bytes_of("nobody listens$"));
  SUCCEED();
}

TEST_F(DosTest, TerminateEndsTheProgramWithItsCode) {
  for (const std::uint8_t code : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{0x7F}, std::uint8_t{0xFF}}) {
    try {
      // Termination is modelled as an exception, so the next line is reached only if the call
      // wrongly returns.
      pc.terminate(code);
      ADD_FAILURE() << "terminate returned";
    } catch (const ProgramTerminated& end) {
      EXPECT_EQ(end.exit_code, code);
    }
  }
}

TEST_F(DosTest, TheSessionStartsWithTheBiosKeyboardRoutineAtVectorNine) {
  EXPECT_EQ(pc.get_interrupt_vector(kKeyboardVector), (FarPointer{0xF000, 0xE987}));
  // As the vector table holds it: offset, then segment.
  EXPECT_EQ(machine.read_low_word(0x24), 0xE987);
  EXPECT_EQ(machine.read_low_word(0x26), 0xF000);
}

TEST_F(DosTest, InterruptVectorsRoundTrip) {
  // The empty handler is never run here; the test needs only the address it is given.
  const FarPointer handler = pc.place_code([] {});
  EXPECT_EQ(handler.segment, kProgramCodeSegment);
  const FarPointer saved = pc.get_interrupt_vector(kKeyboardVector);
  // The saved vector comes last, so the loop ends with the original routine back in place.
  const std::vector<FarPointer> values = {handler, {0x0000, 0x0000}, {0xFFFF, 0xFFFF}, {0x1234, 0x5678}, saved};
  for (const FarPointer v : values) {
    pc.set_interrupt_vector(kKeyboardVector, v);
    EXPECT_EQ(pc.get_interrupt_vector(kKeyboardVector), v);
    // Each value is read back through the platform, through DOS and from low memory, so the three
    // views must agree.
    EXPECT_EQ(dos_get_interrupt_vector(machine, kKeyboardVector), v);
    EXPECT_EQ(machine.read_low_word(0x24), v.offset);
    EXPECT_EQ(machine.read_low_word(0x26), v.segment);
  }
  // Neighbouring vectors are left alone.
  const FarPointer vector8 = pc.get_interrupt_vector(8);
  const FarPointer vector10 = pc.get_interrupt_vector(10);
  pc.set_interrupt_vector(kKeyboardVector, {0xABCD, 0xEF01});
  EXPECT_EQ(pc.get_interrupt_vector(8), vector8);
  EXPECT_EQ(pc.get_interrupt_vector(10), vector10);
}

// ---------------------------------------------------------------- ROM

std::uint32_t rom_sum(const PcOperations& pc) {
  std::uint32_t sum = 0;
  // A step of 2 counts each byte once. Offsets are 16 bits wide, so at most 32768 words are added,
  // and their sum fits in 32 bits.
  for (std::uint32_t o = 0; o < SystemRom::kSize; o += 2) sum += pc.rom_word(static_cast<std::uint16_t>(o));
  return sum;
}

TEST(RomTest, RomWordsAreTheSameOnEveryReadAndTheSumIsStable) {
  SoftwarePc first;
  PcOperations first_pc(first);
  std::vector<std::uint16_t> words;
  // Odd offsets are read too, which the overlap check further down relies on.
  for (std::uint32_t o = 0; o < SystemRom::kSize; ++o)
    words.push_back(first_pc.rom_word(static_cast<std::uint16_t>(o)));
  const std::uint32_t sum = rom_sum(first_pc);

  // Moves the clock on and starts a session, so the second reading would expose a ROM that depends
  // on either.
  first.advance_to(retrace_start(30));
  start_dos_session(first, default_dos_screen());
  for (std::uint32_t o = 0; o < SystemRom::kSize; ++o)
    ASSERT_EQ(first_pc.rom_word(static_cast<std::uint16_t>(o)), words[o]) << "offset " << o;
  EXPECT_EQ(rom_sum(first_pc), sum);

  PcConfig ega;
  // The other adapter kind shows that the sum does not depend on the video configuration either.
  ega.adapter = AdapterKind::ega;
  SoftwarePc second(ega);
  PcOperations second_pc(second);
  EXPECT_EQ(rom_sum(second_pc), sum) << "a fresh PC has the same ROM";

  // Words overlap as bytes do: the high byte of one is the low byte of the next.
  for (std::uint32_t o = 0; o + 1 < SystemRom::kSize; ++o)
    ASSERT_EQ(words[o] >> 8, words[o + 1] & 0xFF) << "offset " << o;
  // Not a blank ROM.
  EXPECT_NE(sum, 0u);
  // This is the sum that a ROM filled with 0xFF bytes would give.
  EXPECT_NE(sum, 0xFFFFu * (SystemRom::kSize / 2));
}

}  // namespace
}  // namespace unchained::platform
