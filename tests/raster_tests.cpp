// Raster frames (--raster): the DAC as the beam met it. A change made
// during a frame's picture shows from the scan line and dot at which it was
// made; one made before the picture shows on all of it, one made after it
// (in the blanking before the retrace) only in the next frame.

#include <gtest/gtest.h>

#include "image_checks.h"

#include <cstdint>
#include <map>
#include <vector>

#include "platform/dos.h"
#include "platform/pc_operations.h"

namespace unchained::platform {
namespace {

using testing::pixel;
using testing::Rgb;

// Renders every display frame it is handed and keeps them by number.
class KeepingSink final : public FrameSink {
 public:
  void on_display_frame(const DisplayFrame& frame, KeyboardLine&) override { frame.render(frames[frame.number()]); }
  std::map<std::uint64_t, RgbImage> frames;
};

// A port write that lands at exactly `at`: the index port is written the
// I/O cycle before.
void write_at(SoftwarePc& machine, Tick at, std::uint16_t index_port, std::uint8_t index, std::uint16_t data_port,
              std::uint8_t value) {
  machine.advance_to(at - machine.config().io_ticks);
  machine.out(index_port, index);
  ASSERT_EQ(machine.now(), at);
  machine.out(data_port, value);
}

// Mode 13h with every pixel showing DAC entry 1, dark blue.
struct GraphicsRun {
  explicit GraphicsRun(bool raster) {
    pc.vga_set_mode(0x13);
    for (std::uint32_t o = 0; o < 320u * 200u; ++o) pc.planar_write(static_cast<std::uint16_t>(o), 1);
    pc.set_dac_entry(1, 0, 0, 40);
    machine.set_raster(raster);
    machine.set_frame_sink(&sink);
  }
  SoftwarePc machine;
  PcOperations pc{machine};
  KeepingSink sink;
};

constexpr Rgb kDarkBlue = {0, 0, widen_dac(40)};
constexpr Rgb kRedOnBlue = {255, 0, widen_dac(40)};  // entry 1 once its red is 63
constexpr Rgb kEntryZero = {0, 0, 0};                // what every pixel shows with the pel mask 0

struct Change {
  const char* what;
  std::int64_t line;  // of frame 1's period; negative: before it
  Tick dot;
  bool pel_mask;  // the change: the pel mask to 0, or else entry 1's red to 63
  int first;      // the first pixel, in raster order over 320 x 400, to show it; 128000: none
};

TEST(RasterFrameTest, ADacChangeShowsFromTheScanLineAndDotAtWhichItIsMade) {
  constexpr int kNone = 320 * 400;
  const std::vector<Change> changes = {
      {"in the blanking before the picture", -1, 0, false, 0},
      {"at the picture's first dot", 0, 0, false, 0},
      {"at the start of line 100", 100, 0, false, 100 * 320},
      {"mid-pixel on line 100: the next pixel", 100, 321, false, 100 * 320 + 161},
      {"on line 100's last dot: no pixel left there", 100, 639, false, 101 * 320},
      {"in line 100's horizontal blanking", 100, 700, false, 101 * 320},
      {"on the last visible line", 399, 0, false, 399 * 320},
      {"after the picture, before the retrace", 400, 0, false, kNone},
      {"in the last line before the retrace", 411, 799, false, kNone},
      {"the pel mask, at line 50", 50, 0, true, 50 * 320},
  };
  for (const Change& c : changes) {
    GraphicsRun run(true);
    const Tick at = static_cast<Tick>(static_cast<std::int64_t>(kTicksPerFrame) +
                                      c.line * static_cast<std::int64_t>(kDotsPerLine)) +
                    c.dot;
    if (c.pel_mask) {
      // The pel mask has no index port; the write before it is the DAC index, harmless.
      write_at(run.machine, at, vga_port::kDacWriteIndex, 1, vga_port::kPelMask, 0x00);
    } else {
      write_at(run.machine, at, vga_port::kDacWriteIndex, 1, vga_port::kDacData, 63);
    }
    run.machine.advance_to(retrace_start(2));
    const RgbImage& frame = run.sink.frames.at(1);
    ASSERT_EQ(frame.width, 320) << c.what;
    ASSERT_EQ(frame.height, 400) << c.what;
    const Rgb changed = c.pel_mask ? kEntryZero : kRedOnBlue;
    for (int k = 0; k < 320 * 400; k += (k % 320 == 0 || (k + 1) % 320 == 0) ? 1 : 7) {
      const Rgb want = k < c.first ? kDarkBlue : changed;
      ASSERT_EQ(pixel(frame, k % 320, k / 320), want) << c.what << ": pixel " << k % 320 << ", line " << k / 320;
    }
    // Neighbours of the first changed pixel, which the stride may skip.
    if (c.first > 0 && c.first < kNone) {
      EXPECT_EQ(pixel(frame, (c.first - 1) % 320, (c.first - 1) / 320), kDarkBlue) << c.what;
      EXPECT_EQ(pixel(frame, c.first % 320, c.first / 320), changed) << c.what;
    }
    EXPECT_EQ(pixel(run.sink.frames.at(2), 0, 0), changed) << c.what << ": the next frame shows it from its top";
  }
}

TEST(RasterFrameTest, WithoutDacChangesARasterFrameIsThePlainFrameWithEveryRowTwice) {
  GraphicsRun plain(false);
  GraphicsRun raster(true);
  for (GraphicsRun* run : {&plain, &raster}) {
    for (std::uint32_t o = 0; o < 320u * 200u; ++o)
      run->pc.planar_write(static_cast<std::uint16_t>(o), static_cast<std::uint8_t>(o * 7 + o / 320));
    for (unsigned i = 0; i < 256; ++i) {
      run->pc.set_dac_entry(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i & 63),
                            static_cast<std::uint8_t>(i >> 2), 5);
    }
    run->machine.advance_to(retrace_start(2));
  }
  const RgbImage& p = plain.sink.frames.at(1);
  const RgbImage& r = raster.sink.frames.at(1);
  ASSERT_EQ(p.height, 200);
  ASSERT_EQ(r.height, 400);
  EXPECT_TRUE(testing::shows(r, [&](int x, int y) { return pixel(p, x, y / 2); }));
}

// The DOS prompt in mode 3: its grey text is DAC entry 7.
struct TextRun {
  explicit TextRun(bool raster) {
    start_dos_session(machine, default_dos_screen());
    machine.set_raster(raster);
    machine.set_frame_sink(&sink);
  }
  SoftwarePc machine;
  KeepingSink sink;
};

TEST(RasterFrameTest, TextFramesShowADacChangeFromItsScanLine) {
  constexpr Tick kLine = 200;
  TextRun before(false);  // the change never made
  TextRun after(false);   // the change made before frame 1
  TextRun raster(true);   // the change made on line 200 of frame 1
  write_at(after.machine, kTicksPerFrame - kDotsPerLine, vga_port::kDacWriteIndex, 7, vga_port::kDacData, 63);
  write_at(raster.machine, kTicksPerFrame + kLine * kDotsPerLine, vga_port::kDacWriteIndex, 7, vga_port::kDacData, 63);
  for (TextRun* run : {&before, &after, &raster}) run->machine.advance_to(retrace_start(2));

  const RgbImage& old_dac = before.sink.frames.at(1);
  const RgbImage& new_dac = after.sink.frames.at(1);
  const RgbImage& beam = raster.sink.frames.at(1);
  ASSERT_EQ(beam.width, kTextWidth);
  ASSERT_EQ(beam.height, kTextHeight);
  ASSERT_NE(old_dac.pixels, new_dac.pixels) << "the prompt shows entry 7 somewhere";
  EXPECT_TRUE(
      testing::shows(beam, [&](int x, int y) { return pixel(y < static_cast<int>(kLine) ? old_dac : new_dac, x, y); }));
  EXPECT_EQ(raster.sink.frames.at(0).pixels, old_dac.pixels) << "frame 0, without changes, as a plain frame";
}

}  // namespace
}  // namespace unchained::platform
