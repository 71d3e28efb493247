// Display frames: when they are taken, which display start they show, and
// how a frame turns the adapter's memory, DAC and CRTC into pixels.

#include <gtest/gtest.h>

#include "image_checks.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/dos.h"
#include "platform/pc_operations.h"

namespace unchained::platform {
namespace {

// Mode 13h unchained as the show sets it: chain 4 off, the CRTC reading
// bytes in order.
void unchain(PcOperations& pc) {
  // Each register is read first and written back with one bit changed, so the other bits mode 13h
  // gave it survive. The mode must therefore be set before this is called; setting it again would
  // bring chain 4 back.
  const std::uint8_t memory_mode = pc.vga_read_reg(VgaUnit::sequencer, kSeqMemoryMode);
  pc.vga_write_reg(VgaUnit::sequencer, kSeqMemoryMode, static_cast<std::uint8_t>(memory_mode & ~kSeqChain4));
  const std::uint8_t underline = pc.vga_read_reg(VgaUnit::crtc, kCrtcUnderline);
  pc.vga_write_reg(VgaUnit::crtc, kCrtcUnderline, static_cast<std::uint8_t>(underline & ~kCrtcDoubleWord));
  const std::uint8_t mode_control = pc.vga_read_reg(VgaUnit::crtc, kCrtcModeControl);
  pc.vga_write_reg(VgaUnit::crtc, kCrtcModeControl, static_cast<std::uint8_t>(mode_control | kCrtcByteMode));
}

// Records every frame it is handed, and may render it then.
class RecordingSink final : public FrameSink {
 public:
  // Keeps a reference, so the machine has to be declared before the sink and outlive it.
  explicit RecordingSink(SoftwarePc& machine) : machine_(machine) {}

  // Everything is recorded during the call, while the clock and the latched start still belong to
  // this frame's retrace. The rendered image then stays as it is until the next frame replaces it,
  // so a test can change the adapter afterwards and still look at the old picture.
  void on_display_frame(const DisplayFrame& frame, KeyboardLine&) override {
    numbers.push_back(frame.number());
    times.push_back(frame.time());
    clock.push_back(machine_.now());
    starts.push_back(machine_.vga().latched_display_start());
    if (render) {
      frame.render(image);
      graphics = frame.is_graphics();
      width = frame.width();
      height = frame.height();
    }
  }

  // While this is off only the four lists grow: the image stays empty and the width and height
  // stay 0.
  bool render = false;
  std::vector<std::uint64_t> numbers;
  // The time the frame itself reports, kept apart from the machine's own clock below so that a
  // test can compare both with the expected retrace.
  std::vector<Tick> times;
  std::vector<Tick> clock;
  // The machine latches before it hands the frame over, so entry n is the start that frame n
  // shows.
  std::vector<std::uint16_t> starts;
  RgbImage image;
  bool graphics = false;
  int width = 0;
  int height = 0;

 private:
  SoftwarePc& machine_;
};

using testing::pixel;
using testing::Rgb;
using testing::shows;

// ---------------------------------------------------------------- timing and latching

TEST(DisplayStartTest, FramesAreNumberedFromZeroAndTakenAtTheStartOfTheirRetrace) {
  SoftwarePc machine;
  RecordingSink sink(machine);
  machine.set_frame_sink(&sink);
  // One tick short of the first retrace nothing may have been handed over. Going on past retrace 9
  // in a single step must then deliver frames 0 to 9 one by one, ten in all, and not just the
  // latest.
  machine.advance_to(retrace_start(0) - 1);
  EXPECT_TRUE(sink.numbers.empty());
  machine.advance_to(retrace_start(9) + 1);
  ASSERT_EQ(sink.numbers.size(), 10u);
  for (std::uint64_t n = 0; n < 10; ++n) {
    EXPECT_EQ(sink.numbers[n], n);
    EXPECT_EQ(sink.times[n], retrace_start(n));
    EXPECT_EQ(sink.clock[n], retrace_start(n)) << "the clock stands at the retrace when the frame is handed over";
  }
  EXPECT_EQ(retrace_start(0), kRetraceStartLine * kDotsPerLine);
  // The count of frames taken is also the number of the next one, which take_frame below relies
  // on.
  EXPECT_EQ(machine.frames_displayed(), 10u);
}

// The changes are listed in ascending time, since the clock is only moved forward from one to the
// next.
struct StartChange {
  Tick at;  // when the program sets it
  std::uint16_t start;
};

TEST(DisplayStartTest, ANewDisplayStartTakesEffectAtTheNextRetrace) {
  // Half a frame after retrace n - 1 lies well inside the period that ends with retrace n, so a
  // start set there belongs to frame n.
  const Tick mid = kTicksPerFrame / 2;
  const std::vector<StartChange> changes = {
      {0, 0x0100},
      {retrace_start(0) + mid, 0x2000},   // mid-frame 1
      {retrace_start(1) + 1000, 0x3000},  // twice in frame 2: the last wins
      {retrace_start(1) + mid, 0x4000},
      {retrace_start(4) - 5 * kDotsPerLine, 0x3E80},  // late in frame 4, before its retrace
      {retrace_start(4) + 1, 0x7D00},                 // just after it
  };
  // Entry n is the start of frame n. 0x3000 never appears, as 0x4000 replaces it before retrace 2;
  // frame 3 repeats 0x4000 because nothing was set in between; 0x7D00, set one tick after retrace
  // 4, has to wait for frame 5.
  const std::vector<std::uint16_t> shown = {0x0100, 0x2000, 0x4000, 0x4000, 0x3E80, 0x7D00, 0x7D00};

  SoftwarePc machine;
  PcOperations pc(machine);
  pc.vga_set_mode(0x13);
  RecordingSink sink(machine);
  machine.set_frame_sink(&sink);
  for (const StartChange& c : changes) {
    machine.advance_to(c.at);
    // Setting the start takes two CRTC registers, whose port accesses take time. The latched value
    // is compared across the call to show that the write alone changes nothing. The change made
    // five lines before retrace 4 leaves room for those accesses to finish before the latch.
    const std::uint16_t before = machine.vga().latched_display_start();
    pc.set_display_start(c.start);
    EXPECT_EQ(machine.vga().latched_display_start(), before) << "set at " << c.at;
  }
  machine.advance_to(retrace_start(shown.size() - 1));
  EXPECT_EQ(sink.starts, shown);
}

TEST(DisplayStartTest, TheFrameRendersThePageLatchedAtItsRetrace) {
  SoftwarePc machine;
  PcOperations pc(machine);
  pc.vga_set_mode(0x13);
  unchain(pc);
  // Colour 1 is made white, so the two pages differ at every pixel. With chain 4 off and all
  // planes enabled, one write sets four neighbouring pixels, and 16,000 writes fill a page of 320
  // x 200.
  pc.set_dac_entry(1, 63, 63, 63);
  // Page 1 (at 16000) white, page 0 black.
  for (std::uint16_t o = 16000; o < 32000; ++o) pc.planar_write(o, 1);
  RecordingSink sink(machine);
  sink.render = true;
  machine.set_frame_sink(&sink);

  // Retrace 0 must be past before the page is switched, or frame 0 would already show page 1. The
  // sink still holds frame 0 when the first pixel is checked, although the start register has
  // changed by then.
  machine.advance_to(retrace_start(0) + kTicksPerFrame / 3);
  pc.set_display_start(16000);
  EXPECT_EQ(pixel(sink.image, 100, 100), (Rgb{0, 0, 0})) << "frame 0 showed page 0";
  machine.advance_to(retrace_start(1));
  EXPECT_EQ(pixel(sink.image, 100, 100), (Rgb{255, 255, 255})) << "frame 1 shows page 1";
}

// ---------------------------------------------------------------- graphics frames

class GraphicsFrameTest : public ::testing::Test {
 protected:
  GraphicsFrameTest() {
    pc.vga_set_mode(0x13);
    sink.render = true;
    machine.set_frame_sink(&sink);
  }
  // Goes to the retrace of the next frame not yet taken: after frames 0 to 2 the count is 3, so
  // retrace 3. Asking the machine for the count keeps this right even if a test's own port
  // accesses have let retraces go by.
  void take_frame() { machine.advance_to(retrace_start(machine.frames_displayed())); }
  void unchain() { platform::unchain(pc); }
  // A DAC in which every entry has its own colour, so a pixel tells which
  // byte it shows.
  void load_telling_dac() {
    // Red carries the low six bits of the index and green the top two as 0, 21, 42 or 63, so no
    // two entries are alike: entry 200 gets red 8 and green 63. Blue is the same for all.
    for (unsigned i = 0; i < 256; ++i)
      pc.set_dac_entry(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i & 0x3F),
                       static_cast<std::uint8_t>((i >> 6) * 21), 9);
  }
  // The colour a rendered pixel must have for a byte, after widening. It has to follow the same
  // split of the index as load_telling_dac.
  static Rgb telling_colour(std::uint8_t index) {
    return {widen_dac(static_cast<std::uint8_t>(index & 0x3F)), widen_dac(static_cast<std::uint8_t>((index >> 6) * 21)),
            widen_dac(9)};
  }

  // Members are constructed in this order, and the two below are built from the machine, so it
  // must stay first.
  SoftwarePc machine;
  PcOperations pc{machine};
  RecordingSink sink{machine};
};

// A six-bit DAC value and the eight-bit value it must be drawn as: four times the value plus its
// top two bits, so 21 gives 84 + 1 = 85 and 63 reaches the full 255.
struct Widening {
  std::uint8_t dac;
  std::uint8_t shown;
};

TEST_F(GraphicsFrameTest, AGraphicsFrameIs320By200AndWidensTheDacsSixBits) {
  // In ascending order, each value's complement to 63 mirrored at the other end.
  const std::vector<Widening> cases = {{0, 0},    {1, 4},    {2, 8},    {15, 60},  {16, 65},  {21, 85},  {31, 125},
                                       {32, 130}, {42, 170}, {47, 190}, {48, 195}, {61, 247}, {62, 251}, {63, 255}};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto index = static_cast<std::uint8_t>(i + 1);
    // Green gets the complement of red, which the mirrored table also holds: case 3 has red 15 and
    // green 48, and 48 is case 10, the fourth from the end. One pass thus checks two channels
    // against one table.
    pc.set_dac_entry(index, cases[i].dac, static_cast<std::uint8_t>(63 - cases[i].dac), 0);
    pc.planar_write(static_cast<std::uint16_t>(i), index);  // pixel (i, 0)
  }
  take_frame();
  EXPECT_TRUE(sink.graphics);
  EXPECT_EQ(sink.width, kGraphicsWidth);
  EXPECT_EQ(sink.height, kGraphicsHeight);
  ASSERT_EQ(sink.image.width, 320);
  ASSERT_EQ(sink.image.height, 200);
  ASSERT_EQ(sink.image.pixels.size(), 320u * 200u);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Rgb rgb = pixel(sink.image, static_cast<int>(i), 0);
    EXPECT_EQ(rgb[0], cases[i].shown) << "DAC value " << int{cases[i].dac};
    EXPECT_EQ(rgb[1], cases[cases.size() - 1 - i].shown) << "DAC value " << 63 - int{cases[i].dac};
    EXPECT_EQ(rgb[2], 0);
  }
}

TEST_F(GraphicsFrameTest, InModeThirteenPixelXYShowsCpuByte320YPlusX) {
  load_telling_dac();
  // Neighbours in a row differ by 7 and pixels one above the other by 320 x 7 + 1, which is 193
  // modulo 256, so a picture shifted by a pixel or a line does not match.
  for (std::uint32_t o = 0; o < 64000; ++o)
    pc.planar_write(static_cast<std::uint16_t>(o), static_cast<std::uint8_t>(o * 7 + o / 320));
  take_frame();
  EXPECT_TRUE(shows(sink.image, [](int x, int y) {
    const auto o = static_cast<std::uint32_t>(320 * y + x);
    return telling_colour(static_cast<std::uint8_t>(o * 7 + o / 320));
  }));
}

TEST_F(GraphicsFrameTest, UnchainedPixelXYShowsPlaneXMod4AtStartPlus80YPlusXDiv4) {
  load_telling_dac();
  unchain();
  // The plane moves the byte by 64 and the offset by 3. The high byte of the offset is added
  // because 3 x 256 is 0 modulo 256, and the pattern would otherwise repeat every 256 offsets.
  // Plane 2 at offset 300 holds 900 + 1 + 128 = 1,029, which is 5 in a byte.
  auto mark = [](unsigned plane, std::uint32_t offset) {
    return static_cast<std::uint8_t>(offset * 3 + (offset >> 8) + plane * 64);
  };
  for (unsigned p = 0; p < 4; ++p) {
    // Unchained, a write reaches every plane the mask enables, so each plane needs a mask of its
    // own to get its own bytes.
    pc.set_map_mask(static_cast<std::uint8_t>(1u << p));
    for (std::uint32_t o = 0; o < kPlaneBytes; ++o) pc.planar_write(static_cast<std::uint16_t>(o), mark(p, o));
  }
  pc.set_map_mask(0x0F);
  for (const std::uint16_t start :
       {std::uint16_t{0}, std::uint16_t{16000}, std::uint16_t{32000}, std::uint16_t{243}, std::uint16_t{0xFFF0}}) {
    SCOPED_TRACE(::testing::Message() << "start " << start);
    pc.set_display_start(start);
    take_frame();
    EXPECT_TRUE(shows(sink.image, [&](int x, int y) {
      const auto ux = static_cast<unsigned>(x);
      // The mask wraps the address within a plane. From start 0xFFF0 only 16 offsets remain, so
      // pixel 64 of the top line already shows offset 0. Start 243 is no multiple of 80 and begins
      // the picture in the middle of a row.
      const std::uint32_t offset = (start + 80u * static_cast<unsigned>(y) + ux / 4u) & 0xFFFFu;
      return telling_colour(mark(ux % 4u, offset));
    }));
  }
}

TEST_F(GraphicsFrameTest, TheFrameShowsTheDacAsItIsAtTheRetrace) {
  pc.set_dac_entry(0, 10, 20, 30);
  take_frame();
  EXPECT_EQ(pixel(sink.image, 0, 0), (Rgb{widen_dac(10), widen_dac(20), widen_dac(30)}));
  // Set after the retrace, this must leave the picture already taken alone and appear only in the
  // next one.
  pc.set_dac_entry(0, 63, 0, 0);
  EXPECT_EQ(pixel(sink.image, 0, 0), (Rgb{widen_dac(10), widen_dac(20), widen_dac(30)}));
  take_frame();
  EXPECT_EQ(pixel(sink.image, 0, 0), (Rgb{255, 0, 0}));
}

// ---------------------------------------------------------------- text frames

// The VGA's default text colours 0-7, as backgrounds.
constexpr std::array<Rgb, 8> kCgaColours = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
}};

TEST(TextFrameTest, RowsTakeAsManyScanLinesAsCrtcNineSays) {
  // 15 and 9 do not divide 400, so the last row is cut off by the bottom of the screen.
  for (const unsigned height : {16u, 15u, 9u, 8u, 4u, 2u}) {
    SCOPED_TRACE(::testing::Message() << "cell height " << height);
    SoftwarePc machine;
    PcOperations pc(machine);
    start_dos_session(machine, {});
    // Every row blank, on background colour row % 8.
    const unsigned rows = (400 + height - 1) / height;
    // The row count is rounded up to cover a cut row: height 15 needs 27 rows, 405 lines for 400.
    // Height 2 needs the most, 200 rows of 160 bytes, 32,000 in all.
    for (unsigned r = 0; r < rows; ++r)
      for (unsigned c = 0; c < 80; ++c) {
        const auto cell = static_cast<std::uint16_t>((r * 80 + c) * 2);
        pc.text_memory_write(cell, 0x20);
        // The odd byte is the attribute, with the background in its high half: row 10 gets 0x2F,
        // background 2. Staying below 8 keeps the top bit clear, which can mean blinking instead
        // of a colour.
        pc.text_memory_write(static_cast<std::uint16_t>(cell + 1), static_cast<std::uint8_t>((r % 8) << 4 | 0x0F));
      }
    const std::uint8_t max_scan = pc.vga_read_reg(VgaUnit::crtc, kCrtcMaxScanLine);
    // The field holds the height minus one, so 16 lines are written as 15. The register's other
    // bits are kept, as they control other parts of the display.
    pc.vga_write_reg(VgaUnit::crtc, kCrtcMaxScanLine,
                     static_cast<std::uint8_t>((max_scan & ~kCrtcRowScanBits) | (height - 1)));
    pc.vga_write_reg(VgaUnit::crtc, kCrtcCursorStart, kCrtcCursorOff);  // the cursor off: only the rows are looked at

    RecordingSink sink(machine);
    sink.render = true;
    machine.set_frame_sink(&sink);
    machine.advance_to(retrace_start(machine.frames_displayed()));  // text memory writes take time
    EXPECT_FALSE(sink.graphics);
    EXPECT_EQ(sink.width, kTextWidth);
    EXPECT_EQ(sink.height, kTextHeight);
    ASSERT_EQ(sink.image.width, 720);
    ASSERT_EQ(sink.image.height, 400);
    EXPECT_TRUE(shows(
        sink.image, [height](int, int y) { return kCgaColours[(static_cast<unsigned>(y) / height) % 8]; }, 7));
  }
}

TEST(TextFrameTest, TheDosScreenShowsItsTextOnBlack) {
  SoftwarePc machine;
  start_dos_session(machine, default_dos_screen());
  RecordingSink sink(machine);
  sink.render = true;
  machine.set_frame_sink(&sink);
  machine.advance_to(retrace_start(0));
  // Row 0 is empty; row 1 begins "C:\>": somewhere in its first cell the
  // character is drawn in a non-black colour.
  bool lit_in_row0 = false;
  bool lit_in_row1_cell0 = false;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 720; ++x) lit_in_row0 |= pixel(sink.image, x, y) != Rgb{0, 0, 0};
  for (int y = 16; y < 32; ++y)
    for (int x = 0; x < 9; ++x) lit_in_row1_cell0 |= pixel(sink.image, x, y) != Rgb{0, 0, 0};
  EXPECT_FALSE(lit_in_row0);
  EXPECT_TRUE(lit_in_row1_cell0);
}

}  // namespace
}  // namespace unchained::platform
