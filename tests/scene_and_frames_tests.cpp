// Scene preparation and the frame sequencer: the unchained pages, the
// backdrop gradient, and the order in which a frame shows what the one
// before it produced.

#include <gtest/gtest.h>

#include "show_fixture.h"

namespace unchained {
namespace {

using testing::ShowBench;

std::unique_ptr<IntroContent> picture_with_markers() {
  auto image = std::make_unique<IntroContent>(built_in_content());
  image->Picture.fill(0);
  image->Picture[320 * 158 + 10] = 0;   // background in the last gradient row
  image->Picture[320 * 159 + 10] = 0;   // background below it
  image->Picture[320 * 40 + 77] = 200;  // non-zero values stay, whatever they are
  for (unsigned i = 0; i < 64000; i += 97) image->Picture[i] = static_cast<std::uint8_t>(1 + i % 63);
  return image;
}

TEST(ScenePreparation, PaintsTheGradientIntoBackgroundRowsOnly) {
  auto image = picture_with_markers();
  ShowBench bench(*image);
  bench.intro->scene.paint_backdrop_gradient();
  const auto& picture = bench.intro->scene.picture();
  EXPECT_EQ(picture[320 * 158 + 10], 254);
  EXPECT_EQ(picture[320 * 159 + 10], 0);
  EXPECT_EQ(picture[320 * 0 + 1], 96);
  EXPECT_EQ(picture[320 * 40 + 77], 200);
  for (unsigned i = 0; i < 64000; i += 97) EXPECT_EQ(picture[i], 1 + i % 63) << i;
  for (unsigned i = 320 * 159; i < 64000; ++i)
    if (i % 97) {
      ASSERT_EQ(picture[i], 0) << i;
    }
}

TEST(ScenePreparation, LeavesTheUnchainedModeABlackDacAndBothPagesHoldingThePicture) {
  auto image = picture_with_markers();
  ShowBench bench(*image);
  bench.intro->scene.prepare_scene();
  const auto& vga = bench.machine.vga();
  EXPECT_EQ(vga.sequencer[platform::kSeqMemoryMode] & platform::kSeqChain4, 0) << "chain 4 off";
  EXPECT_EQ(vga.crtc[platform::kCrtcUnderline] & platform::kCrtcDoubleWord, 0) << "double-word addressing off";
  EXPECT_EQ(vga.crtc[platform::kCrtcModeControl] & platform::kCrtcByteMode, platform::kCrtcByteMode)
      << "byte addressing on";
  for (std::uint8_t v : vga.dac) ASSERT_EQ(v, 0);
  for (std::uint8_t v : bench.state().WorkingPalette) ASSERT_EQ(v, 0);
  // Pixel (x, y) of either page is the painted picture's pixel (x, y).
  const auto& picture = bench.intro->scene.picture();
  for (const std::uint16_t page : {std::uint16_t{0}, std::uint16_t{16000}})
    for (unsigned y = 0; y < 200; ++y)
      for (unsigned x = 0; x < 320; ++x)
        ASSERT_EQ(bench.pixel(page, x, y), picture[320 * y + x]) << "page " << page << " x " << x << " y " << y;
  const auto& strip = bench.state().ScrollStrip;
  for (unsigned i = 0; i < 64000; ++i) ASSERT_EQ(strip[i], 0x16) << i;
  for (unsigned i = 64000; i < 65536; ++i) ASSERT_EQ(strip[i], 0x00) << i;
}

TEST(FrameSequencer, FlipsPagesAndShowsWhatThePreviousCallProduced) {
  ShowBench bench;
  bench.intro->scene.prepare_scene();
  Palette composed_before = bench.state().WorkingPalette;  // black, from the preparation
  const auto& vga = bench.machine.vga();
  for (unsigned n = 1; n <= 6; ++n) {
    bench.state().FadeLevel = static_cast<std::uint8_t>(10 * n);
    bench.intro->frames.draw_frame();
    EXPECT_EQ(bench.state().page_toggle, n % 2) << "call " << n;
    EXPECT_EQ(bench.state().back_page_offset, 16000 * (n % 2)) << "call " << n;
    const unsigned start = (vga.crtc[platform::kCrtcStartHigh] << 8) | vga.crtc[platform::kCrtcStartLow];
    EXPECT_EQ(start, 16000 * ((n + 1) % 2)) << "the page drawn by call " << n - 1;
    EXPECT_EQ(vga.dac[0], 0);
    EXPECT_EQ(vga.dac[1], 0);
    EXPECT_EQ(vga.dac[2], 0) << "the timing marker is off after call " << n;
    for (unsigned i = 3; i < 768; ++i) ASSERT_EQ(vga.dac[i], composed_before[i]) << "call " << n << " byte " << i;
    composed_before = bench.state().WorkingPalette;
  }
}

TEST(FrameSequencer, TheReflectionMirrorsTheWindowDrawnInTheSameFrame) {
  // The ripple index has moved 128 times by call 385 (after call 4, then
  // every third call), so call 386 reflects with index 0: its destination
  // rows 162 to 165 take window rows 145, 142, 138 and 134. By then the
  // text fills the window, and the page drawn holds the window as it was
  // two calls before, two pixels to the right.
  ShowBench bench;
  bench.intro->scene.prepare_scene();
  for (int n = 0; n < 385; ++n) bench.intro->frames.draw_frame();
  bench.intro->frames.draw_frame();
  const std::uint16_t page = bench.state().back_page_offset;
  struct Mirror {
    unsigned destination, source;
  };
  for (const Mirror m : {Mirror{162, 145}, Mirror{163, 142}, Mirror{164, 138}, Mirror{165, 134}}) {
    bool varies = false;
    for (unsigned x = 60; x < 260; ++x) {
      ASSERT_EQ(bench.pixel(page, x, m.destination), bench.pixel(page, x, m.source))
          << "row " << m.destination << " x " << x;
      varies = varies || bench.pixel(page, x, m.source) != bench.pixel(page, 60, m.source);
    }
    EXPECT_TRUE(varies) << "window row " << m.source << " holds no text to tell frames apart";
  }
}

TEST(FrameSequencer, EachCallTakesOneDisplayFrame) {
  ShowBench bench;
  bench.intro->scene.prepare_scene();
  bench.intro->frames.draw_frame();
  const auto first = bench.machine.frames_displayed();
  for (int n = 0; n < 100; ++n) bench.intro->frames.draw_frame();
  EXPECT_EQ(bench.machine.frames_displayed(), first + 100);
}

}  // namespace
}  // namespace unchained
