// The water reflection: which source row each of the 44 destination rows
// takes, how the ripple moves, and the adapter state it leaves.

#include <gtest/gtest.h>

#include <vector>

#include "show_fixture.h"

namespace unchained {
namespace {

using testing::ShowBench;

// A loaded intro in the unchained mode whose page being drawn holds its
// own row number in every byte of every row, in all four planes.
class NumberedRows {
 public:
  NumberedRows() {
    bench_.intro->scene.enter_unchained_mode();
    for (unsigned y = 0; y < 200; ++y)
      for (unsigned p = 0; p < 4; ++p)
        for (unsigned c = 0; c < 80; ++c)
          bench_.machine.vga().plane(p, kPage + 80 * y + c) = static_cast<std::uint8_t>(y);
    bench_.state().back_page_offset = kPage;
  }
  // The number row y holds, or FFh if it is not one whole row.
  std::uint8_t row_value(unsigned y) const {
    const auto& vga = bench_.machine.vga();
    const std::uint8_t v = vga.plane(0, kPage + 80 * y);
    for (unsigned p = 0; p < 4; ++p)
      for (unsigned c = 0; c < 80; ++c)
        if (vga.plane(p, kPage + 80 * y + c) != v) return 0xFF;
    return v;
  }
  ShowState& state() { return bench_.state(); }
  const platform::VgaAdapter& vga() const { return bench_.machine.vga(); }
  void draw_reflection() { bench_.intro->reflection.draw_reflection(); }

 private:
  static constexpr std::uint16_t kPage = 16000;
  ShowBench bench_;
};

class ReflectionTest : public ::testing::Test {
 protected:
  NumberedRows rows_;
};

TEST(Reflection, DestinationRowsTakeTheirSourceRowsForBothEndsOfTheTable) {
  struct Case {
    std::uint8_t ripple_index;
    std::vector<int> sources;
  };
  const Case cases[] = {
      {0,
       {156, 155, 154, 153, 152, 150, 148, 145, 142, 138, 134, 129, 125, 121, 118, 115, 113, 111, 110, 109, 108, 107,
        106, 104, 102, 99,  96,  92,  88,  83,  79,  75,  72,  69,  67,  65,  64,  63,  62,  61,  60,  58,  56,  53}},
      {63,
       {156, 152, 151, 150, 149, 148, 146, 144, 141, 138, 134, 130, 125, 121, 117, 114, 111, 109, 107, 106, 105, 104,
        103, 102, 100, 98,  95,  92,  88,  84,  79,  75,  71,  68,  65,  63,  61,  60,  59,  58,  57,  56,  54,  52}},
  };
  for (const Case& c : cases) {
    NumberedRows page;  // fresh for each case
    page.state().ripple_index = c.ripple_index;
    page.draw_reflection();
    std::vector<int> written(200);
    for (unsigned y = 0; y < 200; ++y) written[y] = y;
    for (unsigned k = 0; k < 44; ++k) {
      // A source row already rewritten in this call gives what it now holds.
      const int expected = written[c.sources[k]];
      written[155 + k] = expected;
      EXPECT_EQ(page.row_value(155 + k), expected) << "ripple " << int(c.ripple_index) << " row " << 155 + k;
    }
    for (unsigned y : {151u, 152u, 153u, 154u, 199u}) EXPECT_EQ(page.row_value(y), y) << "row " << y << " untouched";
  }
}

TEST_F(ReflectionTest, LeavesWriteModeZeroAndAllPlanesEnabled) {
  rows_.draw_reflection();
  EXPECT_EQ(rows_.vga().graphics[platform::kGcMode], 0x40);
  EXPECT_EQ(rows_.vga().sequencer[platform::kSeqMapMask], 0x0F);
}

TEST_F(ReflectionTest, TheRippleAdvancesAfterTheFourthCallThenEveryThird) {
  auto& state = rows_.state();
  for (unsigned call = 0; call < 4; ++call) {
    EXPECT_EQ(state.ripple_countdown, 4 - call) << "before call " << call;
    EXPECT_EQ(state.ripple_index, 0);
    rows_.draw_reflection();
  }
  EXPECT_EQ(state.ripple_countdown, 3);
  EXPECT_EQ(state.ripple_index, 1);
  for (unsigned call = 4; call <= 6; ++call) rows_.draw_reflection();
  EXPECT_EQ(state.ripple_index, 2);
  for (unsigned call = 7; call <= 192; ++call) {
    rows_.draw_reflection();
    ASSERT_EQ(state.ripple_index, (call / 3) % 64) << "after call " << call;
  }
  EXPECT_EQ(state.ripple_index, 0) << "the 64th advance wraps";
}

}  // namespace
}  // namespace unchained
