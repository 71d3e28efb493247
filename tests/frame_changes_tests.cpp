// Which rows of a display frame's picture differ from the picture a
// front-end was shown before (DisplayFrame::changed_rows): a text screen
// by its cells, rows and colours, a graphics one by its pixels and DAC.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/pc_operations.h"
#include "platform/vga/display_frame.h"

namespace unchained::platform {
namespace {

using Spans = std::vector<LineSpan>;

struct ChangeCase {
  std::string name;
  std::uint8_t mode;
  std::function<void(PcOperations&)> change;  // between the two frames
  std::uint64_t second_frame;                 // the first is frame 0
  Spans expected;
};

class ChangedRowsTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangedRowsTest, TheSecondFrameNamesTheRowsThatDiffer) {
  const ChangeCase& c = GetParam();
  SoftwarePc machine;
  PcOperations pc(machine);
  pc.vga_set_mode(c.mode);
  ShownPicture shown;
  const DisplayFrame first(machine.vga(), 0);
  // This call also stores the first frame's picture in `shown`. The later comparisons rest on it,
  // so it has to run before `change`.
  EXPECT_EQ(first.changed_rows(shown), (Spans{{0, first.height()}})) << "nothing was shown before";
  c.change(pc);
  const DisplayFrame second(machine.vga(), c.second_frame);
  EXPECT_EQ(second.changed_rows(shown), c.expected);
  // Comparing updates `shown` even when rows differ, so asking again about the same frame must
  // give an empty list.
  EXPECT_EQ(second.changed_rows(shown), Spans{}) << "the same frame again";
}

void write_text(PcOperations& pc, int column, int row, std::uint8_t character) {
  pc.text_memory_write(static_cast<std::uint16_t>(2 * (80 * row + column)), character);
}

void set_dac_colour(PcOperations& pc, std::uint8_t entry) { pc.set_dac_entry(entry, 63, 0, 0); }

const ChangeCase kCases[] = {
    {"text_unchanged", 0x03, [](PcOperations&) {}, 1, {}},
    {"text_a_cell", 0x03, [](PcOperations& pc) { write_text(pc, 10, 5, 'A'); }, 1, {{80, 96}}},
    {"text_cells_of_two_neighbouring_rows_and_the_last",
     0x03,
     [](PcOperations& pc) {
       write_text(pc, 79, 3, 'A');
       write_text(pc, 0, 4, 'B');
       write_text(pc, 0, 24, 'C');
     },
     1,
     {{48, 80}, {384, 400}}},
    // The cursor sits top left after the mode set and blinks every 8 frames.
    {"text_the_cursor_blinks", 0x03, [](PcOperations&) {}, 8, {{0, 16}}},
    {"text_a_glyph_every_cell_shows",
     0x03,
     [](PcOperations& pc) {
       pc.set_map_mask(0x04);  // the character generator, plane 2: a line of the space's glyph
       pc.text_memory_write(kGlyphSlotBytes * ' ' + 4, 0xFF);
       // Planes 0 and 1 hold characters and attributes, so this puts back the mask that text
       // writes need.
       pc.set_map_mask(0x03);
     },
     1,
     {{0, 400}}},
    {"text_a_colour", 0x03, [](PcOperations& pc) { set_dac_colour(pc, 7); }, 1, {{0, 400}}},
    {"text_a_colour_no_cell_shows", 0x03, [](PcOperations& pc) { set_dac_colour(pc, 200); }, 1, {}},
    {"text_eight_line_rows",
     0x03,
     [](PcOperations& pc) { pc.vga_write_reg(VgaUnit::crtc, kCrtcMaxScanLine, 0x07); },
     1,
     {{0, 400}}},
    {"graphics_unchanged", 0x13, [](PcOperations&) {}, 1, {}},
    {"graphics_a_pixel", 0x13, [](PcOperations& pc) { pc.planar_write(320 * 7 + 100, 9); }, 1, {{7, 8}}},
    {"graphics_pixels_of_rows_apart",
     0x13,
     [](PcOperations& pc) {
       // Offsets 0 and 639 lie in rows 0 and 1, which join into `{0, 2}`. The third pixel is in
       // row 199 and gives a span of its own.
       pc.planar_write(320 * 0, 9);
       pc.planar_write(320 * 1 + 319, 9);
       pc.planar_write(320 * 199 + 5, 9);
     },
     1,
     {{0, 2}, {199, 200}}},
    {"graphics_a_colour", 0x13, [](PcOperations& pc) { set_dac_colour(pc, 0); }, 1, {{0, 200}}},
    {"graphics_to_text", 0x13, [](PcOperations& pc) { pc.vga_set_mode(0x03); }, 1, {{0, 400}}},
    {"text_to_graphics", 0x03, [](PcOperations& pc) { pc.vga_set_mode(0x13); }, 1, {{0, 200}}},
};

// The case names become part of the test names, so each must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Frames, ChangedRowsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ChangeCase>& param) { return param.param.name; });

TEST(ChangedRowsTest, ARasterFrameChangesEveryRow) {
  SoftwarePc machine;
  PcOperations pc(machine);
  pc.vga_set_mode(0x13);
  const DacTimeline changes;
  ShownPicture shown;
  const DisplayFrame frame(machine.vga(), 0, &changes);
  EXPECT_EQ(frame.changed_rows(shown), (Spans{{0, kRasterGraphicsHeight}}));
  // The timeline is empty, yet the second comparison with the same `shown` still reports all rows,
  // unlike a frame built without a timeline.
  EXPECT_EQ(frame.changed_rows(shown), (Spans{{0, kRasterGraphicsHeight}}));
}

TEST(ChangedRowsTest, AForgottenPictureChangesEveryRow) {
  SoftwarePc machine;
  PcOperations pc(machine);
  pc.vga_set_mode(0x03);
  ShownPicture shown;
  const DisplayFrame frame(machine.vga(), 0);
  // The result is dropped on purpose: the call is there to fill `shown`, so that `forget` has a
  // picture to discard.
  frame.changed_rows(shown);
  shown.forget();
  EXPECT_EQ(frame.changed_rows(shown), (Spans{{0, kTextHeight}}));
}

}  // namespace
}  // namespace unchained::platform
