// The glyph scroller: which strip byte every window pixel shows, frame by
// frame, and which cell draws which character.

#include <gtest/gtest.h>

#include <vector>

#include "show_fixture.h"

namespace unchained {
namespace {

using testing::ShowBench;

// A font whose every pixel tells its cell, row and column apart.
std::uint8_t marker(unsigned cell, unsigned row, unsigned column) {
  return static_cast<std::uint8_t>(0x30 + ((cell * 37 + row * 16 + column) % 200));
}

std::unique_ptr<IntroContent> marked_font(const char* text) {
  auto image = std::make_unique<IntroContent>(built_in_content());
  for (unsigned cell = 0; cell < 60; ++cell)
    for (unsigned r = 0; r < 16; ++r)
      for (unsigned j = 0; j < 16; ++j)
        image->FontSheet[320 * (16 * (cell / 20) + r) + 16 * (cell % 20) + j] = marker(cell, r, j);
  image->MainScrollText.fill(0);
  for (unsigned i = 0; text[i]; ++i) image->MainScrollText[i] = static_cast<std::uint8_t>(text[i]);
  return image;
}

class ScrollerTest : public ::testing::Test {
 protected:
  explicit ScrollerTest(const char* text = "AB") : image_(marked_font(text)), bench_(*image_) {
    bench_.intro->scene.prepare_scene();
  }

  // Runs frames up to and including frame `last` (counted from 0), alternating pages.
  void run_to(unsigned last) {
    for (; next_ <= last; ++next_) {
      bench_.state().back_page_offset = static_cast<std::uint16_t>(16000 * (next_ % 2));
      bench_.intro->scroller.scroll_step();
    }
  }
  std::uint8_t window(unsigned frame, unsigned x, unsigned r) const {
    return bench_.pixel(static_cast<std::uint16_t>(16000 * (frame % 2)), 60 + x, 132 + r);
  }
  // What frame F must show at window column X, row r, given the cells drawn in order.
  static int expected(unsigned frame, unsigned x, unsigned r, const std::vector<unsigned>& cells) {
    if (frame + x < 200) return 0x16;
    const unsigned n = (frame + x - 200) / 16;
    return marker(cells[n % cells.size()], r, (frame + x - 200) % 16);
  }

  std::unique_ptr<IntroContent> image_;
  ShowBench bench_;
  unsigned next_ = 0;
};

TEST_F(ScrollerTest, EveryWindowPixelFollowsTheStripRuleAroundGlyphEntries) {
  const std::vector<unsigned> cells = {1, 2, 0};  // A, B, then the NUL's blank cell
  for (unsigned frame : {0u, 1u, 2u, 15u, 16u, 17u, 199u, 200u, 201u, 215u, 216u, 217u, 400u}) {
    run_to(frame);
    for (unsigned r = 0; r < 16; ++r)
      for (unsigned x = 0; x < 200; ++x)
        ASSERT_EQ(window(frame, x, r), expected(frame, x, r, cells)) << "frame " << frame << " x " << x << " r " << r;
  }
}

TEST_F(ScrollerTest, RendersEverySixteenthFrameAndCountsFrames) {
  run_to(0);
  EXPECT_EQ(bench_.state().glyph_countdown, 16);
  EXPECT_EQ(bench_.state().ScrollPosition, 1);
  run_to(15);
  EXPECT_EQ(bench_.state().glyph_countdown, 1);
  run_to(16);
  EXPECT_EQ(bench_.state().glyph_countdown, 16);
  EXPECT_EQ(bench_.state().text_pointer, 2);
  run_to(32);
  EXPECT_EQ(bench_.state().text_pointer, 0) << "the NUL sends the reader back to the start";
}

TEST_F(ScrollerTest, TouchesNothingOutsideTheWindow) {
  const auto before = bench_.machine.vga().memory;
  run_to(300);
  const auto& after = bench_.machine.vga().memory;
  for (unsigned page : {0u, 16000u})
    for (unsigned y = 0; y < 200; ++y)
      for (unsigned x = 0; x < 320; ++x) {
        if (y >= 132 && y < 148 && x >= 60 && x < 260) continue;
        const unsigned o = page + 80 * y + x / 4;
        ASSERT_EQ(after[o][x % 4], before[o][x % 4]) << "x " << x << " y " << y;
      }
}

TEST_F(ScrollerTest, ContinuesWithoutASeamAcrossTheWrapOfScrollPosition) {
  // Start at 65536 - 320 (a multiple of 16), with a glyph due, and run past the wrap.
  bench_.state().ScrollPosition = 65536 - 320;
  const std::vector<unsigned> cells = {1, 2, 0};
  for (unsigned frame : {200u, 300u, 319u, 320u, 321u, 335u, 336u, 520u}) {
    run_to(frame);
    for (unsigned r = 0; r < 16; ++r)
      for (unsigned x = 0; x < 200; ++x)
        ASSERT_EQ(window(frame, x, r), expected(frame, x, r, cells)) << "frame " << frame << " x " << x << " r " << r;
  }
  EXPECT_EQ(bench_.state().ScrollPosition, 521 - 320);
}

TEST(GlyphCells, EachCharacterDrawsTheFirstCellNamingItOrCellZero) {
  ShowBench bench;
  struct Case {
    std::uint8_t character;
    unsigned cell;
  };
  for (const Case c :
       {Case{' ', 0},  Case{'A', 1},   Case{'Z', 26}, Case{'0', 27}, Case{'9', 36}, Case{'?', 37}, Case{',', 38},
        Case{'!', 41}, Case{0xF8, 43}, Case{'.', 45}, Case{'s', 46}, Case{'b', 47}, Case{'^', 48}, Case{'_', 49},
        Case{')', 52}, Case{0xA0, 53}, Case{'x', 0},  Case{'#', 0},  Case{'+', 0},  Case{'a', 0},  Case{0xFF, 0}}) {
    EXPECT_EQ(bench.intro->scroller.glyph_cell(c.character), c.cell) << "character " << int(c.character);
  }
}

class OneCharacterText : public ScrollerTest {
 protected:
  OneCharacterText() : ScrollerTest("x") {}
};

TEST_F(OneCharacterText, AlternatesTheGlyphWithTheNulsBlankCell) {
  // "x" names no cell, so it draws cell 0 too; both are blank.
  run_to(500);
  const std::vector<unsigned> cells = {0, 0};
  for (unsigned r = 0; r < 16; ++r)
    for (unsigned x = 0; x < 200; ++x) ASSERT_EQ(window(500, x, r), expected(500, x, r, cells));
}

}  // namespace
}  // namespace unchained
