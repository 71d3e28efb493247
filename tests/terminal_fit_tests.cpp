// Where a frame goes in the terminal and what its cells show: the 4:3
// picture fitted in half-cell pixels and centred, resampled by area
// averaging in linear light; text frames as text, coloured through the
// attribute controller and the DAC, where the cells are the normal ones
// and the terminal has room.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "frontends/terminal/terminal_canvas.h"
#include "frontends/terminal/terminal_fit.h"
#include "frontends/terminal/terminal_picture.h"
#include "frontends/terminal/terminal_text.h"
#include "platform/software_pc.h"
#include "platform/video_bios.h"

namespace unchained::frontends {
namespace {

struct FitCase {
  int columns;
  int rows;
  PictureFit expected;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.columns << "x" << c.rows; }

class FitPicture : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitPicture, IsTheLargestCentred4By3InHalfCells) {
  const FitCase& c = GetParam();
  EXPECT_EQ(fit_picture(c.columns, c.rows), c.expected) << c.columns << "x" << c.rows;
}

INSTANTIATE_TEST_SUITE_P(Table, FitPicture,
                         ::testing::Values(FitCase{160, 50, {13, 0, 133, 100}},  // as tall as it goes
                                           FitCase{80, 24, {8, 0, 64, 48}},
                                           FitCase{100, 100, {0, 62, 100, 75}},  // as wide as it goes
                                           FitCase{81, 100, {0, 69, 81, 61}},    // 60.75 half rows round up
                                           FitCase{1, 1, {0, 0, 1, 1}}, FitCase{0, 10, {0, 0, 0, 0}}));

// A screen's rows as a string: '.' blank, 'x' text; '_' and 'X' the same
// with the cursor on the row.
struct RowsCase {
  const char* screen;
  int room;
  std::vector<int> kept;
};

void PrintTo(const RowsCase& c, std::ostream* os) { *os << '"' << c.screen << "\" into " << c.room; }

class RowsKept : public ::testing::TestWithParam<RowsCase> {};

TEST_P(RowsKept, GiveUpBlankRowsBottomTopThenBetweenAndCutLast) {
  const RowsCase& c = GetParam();
  std::vector<bool> blank;
  int cursor = -1;
  for (const char* p = c.screen; *p; ++p) {
    if (*p == '_' || *p == 'X') cursor = static_cast<int>(blank.size());
    blank.push_back(*p == '.' || *p == '_');
  }
  EXPECT_EQ(rows_kept(blank, cursor, c.room), c.kept);
}

std::vector<int> range(int first, int end) {
  std::vector<int> v;
  for (int r = first; r < end; ++r) v.push_back(r);
  return v;
}

// The loader screen: seven blank rows, ten of text, eight blank.
constexpr const char* kLoaderRows = ".......xxxxxxxxxx........";

INSTANTIATE_TEST_SUITE_P(Table, RowsKept,
                         ::testing::Values(RowsCase{"..xx..", 6, range(0, 6)},       // room for all
                                           RowsCase{kLoaderRows, 24, range(0, 24)},  // the bottom row goes
                                           RowsCase{kLoaderRows, 12,
                                                    range(5, 17)},  // the bottom's eight, then the top's
                                           RowsCase{kLoaderRows, 10, range(7, 17)},  // the text alone
                                           RowsCase{"x...x.x", 5, {0, 1, 4, 5, 6}},  // the longest gap shortens first
                                           RowsCase{"x..x..x", 5, {0, 1, 3, 4, 6}},  // of equal gaps, the lower
                                           RowsCase{"x.x.x.x", 5, {0, 1, 2, 4, 6}},  // single rows from the bottom up
                                           RowsCase{"xx._...", 3, {0, 1, 2}},        // the cursor's blank row goes too
                                           RowsCase{"..xxxxx", 3, {2, 3, 4}},        // cut: the top of the text
                                           RowsCase{"xxxX.x.", 2, {2, 3}},           // cut: down to the cursor
                                           RowsCase{"Xxxxxxx", 2, {0, 1}},           // the cursor in the top rows
                                           RowsCase{"xxxx.x._", 2, {3, 5}},    // cut: to the text above the cursor
                                           RowsCase{"x.x.x.x", 2, {0, 2}},     // blank rows first, then cut
                                           RowsCase{".......", 3, {0, 1, 2}},  // nothing on it: the top
                                           RowsCase{"xx", 0, {}}));

TEST(PlaceTextTest, CentresTheTextWhereItsColumnsFit) {
  const std::vector<bool> blank(25, false);
  EXPECT_EQ(place_text(160, 50, 80, blank, -1), (TextPlace{40, 12, range(0, 25)}));
  EXPECT_EQ(place_text(80, 25, 80, blank, -1), (TextPlace{0, 0, range(0, 25)}));
  EXPECT_EQ(place_text(81, 24, 80, blank, 24), (TextPlace{0, 0, range(1, 25)})) << "cut, to the cursor";
  EXPECT_EQ(place_text(79, 50, 80, blank, -1), std::nullopt);
}

platform::RgbImage image_of(int width, int height, std::uint32_t colour) {
  platform::RgbImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour);
  return image;
}

TEST(PictureScalerTest, AnEvenColourStaysExactAndTheMarginsBlack) {
  constexpr std::uint32_t kColour = 0x3C82C3;
  HalfBlockScaler scaler;
  CellGrid grid(160, 50);
  scaler.draw(image_of(320, 200, kColour), fit_picture(160, 50), grid);
  const TerminalCell picture = make_cell(U' ', kColour, kColour);
  const TerminalCell margin = make_cell(U' ', 0, 0);
  for (int row = 0; row < 50; ++row) {
    EXPECT_EQ(grid.at(12, row), margin) << row;
    EXPECT_EQ(grid.at(13, row), picture) << row;
    EXPECT_EQ(grid.at(145, row), picture) << row;
    EXPECT_EQ(grid.at(146, row), margin) << row;
  }
}

TEST(PictureScalerTest, AveragesInLinearLight) {
  // Black and white side by side into one pixel: half the light, which
  // sRGB writes as 188, not 128. The half row below the picture is black.
  platform::RgbImage image = image_of(2, 1, 0);
  image.pixels[1] = 0xFFFFFF;
  HalfBlockScaler scaler;
  CellGrid grid(1, 1);
  scaler.draw(image, PictureFit{0, 0, 1, 1}, grid);
  EXPECT_EQ(grid.at(0, 0), (TerminalCell{kUpperHalfBlock, 0xBCBCBC, 0}));
}

TEST(PictureScalerTest, APixelCountsByHowMuchOfItATargetCovers) {
  // Three source pixels into two: the middle one is split between them.
  platform::RgbImage image = image_of(3, 2, 0);
  image.pixels[0] = image.pixels[3] = 0xFFFFFF;
  HalfBlockScaler scaler;
  CellGrid grid(2, 1);
  scaler.draw(image, PictureFit{0, 0, 2, 2}, grid);
  // Two thirds of white on the left, none on the right.
  EXPECT_EQ(grid.at(0, 0), make_cell(U' ', 0xD5D5D5, 0xD5D5D5));
  EXPECT_EQ(grid.at(1, 0), make_cell(U' ', 0, 0));
}

TEST(PictureScalerTest, RowsKeptFromTheLastFrameGiveWhatAFreshDrawGives) {
  platform::RgbImage first = image_of(320, 200, 0x102030);
  platform::RgbImage second = first;
  for (int x = 0; x < 320; ++x) second.pixels[static_cast<std::size_t>(77 * 320 + x)] = 0xF0E0D0;
  HalfBlockScaler kept;
  HalfBlockScaler fresh;
  CellGrid after(160, 50);
  CellGrid expected(160, 50);
  kept.draw(first, fit_picture(160, 50), after);
  kept.draw(second, fit_picture(160, 50), after);
  fresh.draw(second, fit_picture(160, 50), expected);
  EXPECT_EQ(after, expected);
  kept.draw(first, fit_picture(160, 50), after);
  fresh.draw(first, fit_picture(160, 50), expected);
  EXPECT_EQ(after, expected) << "and back";
}

// A fresh PC in mode 3, as the BIOS leaves it.
class TerminalTextTest : public ::testing::Test {
 protected:
  TerminalTextTest() { platform::bios_set_mode(machine_, 0x03); }

  void put(unsigned row, unsigned column, std::uint8_t character, std::uint8_t attribute) {
    const auto offset = static_cast<std::uint16_t>((row * 80 + column) * 2);
    machine_.write_text(offset, character);
    machine_.write_text(static_cast<std::uint16_t>(offset + 1), attribute);
  }
  void set_crtc(std::uint8_t index, std::uint8_t value) {
    machine_.out(platform::vga_port::kCrtcIndex, index);
    machine_.out(platform::vga_port::kCrtcData, value);
  }
  // The text screen as display frame `number` shows it.
  void draw(std::uint64_t number, int left, int top, CellGrid& grid) {
    draw_text(platform::DisplayFrame(machine_.vga(), number).text_screen(), TextPlace{left, top, range(0, 25)}, grid);
  }
  // What the canvas makes of the adapter's state now, in a grid with room for the text.
  CellGrid canvas_grid(int columns = 160, int rows = 50) {
    TerminalCanvas canvas;
    platform::RgbImage image;
    const platform::DisplayFrame frame(machine_.vga(), 0);
    CellGrid grid(columns, rows);
    canvas.draw(
        frame,
        [&]() -> const platform::RgbImage& {
          frame.render(image);
          return image;
        },
        grid);
    return grid;
  }

  platform::SoftwarePc machine_;
};

TEST_F(TerminalTextTest, CellsShowCodePage437InTheAttributesColours) {
  constexpr std::uint32_t kBrightYellow = 0xFFFF55;
  constexpr std::uint32_t kBlue = 0x0000AA;
  constexpr std::uint32_t kLightGrey = 0xAAAAAA;
  put(0, 0, 'A', 0x1E);
  put(0, 1, 0xC4, 0x07);    // a box line
  put(0, 2, 0x01, 0x07);    // a smiling face
  put(0, 3, 0x00, 0x1E);    // no glyph: the background
  put(24, 79, 0xDB, 0x0E);  // a full block: all foreground
  CellGrid grid(82, 27);
  draw(0, 1, 1, grid);
  EXPECT_EQ(grid.at(1, 1), (TerminalCell{U'A', kBrightYellow, kBlue}));
  EXPECT_EQ(grid.at(2, 1), (TerminalCell{U'\u2500', kLightGrey, 0}));
  EXPECT_EQ(grid.at(3, 1), (TerminalCell{U'\u263A', kLightGrey, 0}));
  EXPECT_EQ(grid.at(4, 1), make_cell(U' ', 0, kBlue));
  EXPECT_EQ(grid.at(80, 25), make_cell(U' ', kBrightYellow, kBrightYellow));
  EXPECT_EQ(grid.at(0, 0), make_cell(U' ', 0, 0)) << "outside the text: black";
}

TEST_F(TerminalTextTest, ColoursComeThroughThePaletteAndTheDac) {
  // Attribute colour 1 pointed at DAC entry 3Fh, which is set to an orange.
  machine_.in(platform::vga_port::kInputStatus1);
  machine_.out(platform::vga_port::kAttributeIndexData, 0x01);
  machine_.out(platform::vga_port::kAttributeIndexData, 0x3F);
  machine_.out(platform::vga_port::kAttributeIndexData, platform::kAcPaletteSource);
  machine_.out(platform::vga_port::kDacWriteIndex, 0x3F);
  for (const std::uint8_t v : {std::uint8_t{0x3F}, std::uint8_t{0x20}, std::uint8_t{0x00}})
    machine_.out(platform::vga_port::kDacData, v);
  put(0, 0, 'x', 0x01);
  CellGrid grid(80, 25);
  draw(0, 0, 0, grid);
  EXPECT_EQ(grid.at(0, 0), (TerminalCell{U'x', 0xFF8200, 0}));
}

TEST_F(TerminalTextTest, BlinkingCharactersGoWithTheBlinkPhase) {
  put(0, 0, 'B', 0x8F);  // blinking white on black
  CellGrid grid(80, 25);
  draw(0, 0, 0, grid);
  EXPECT_EQ(grid.at(0, 0).glyph, U'B');
  draw(16, 0, 0, grid);
  EXPECT_EQ(grid.at(0, 0), make_cell(U' ', 0, 0)) << "blinked off";
}

TEST_F(TerminalTextTest, OnlyTheNormalCellHeightIsDrawnAsText) {
  put(12, 40, 'X', 0x0F);
  EXPECT_EQ(canvas_grid().at(80, 24).glyph, U'X') << "16-line cells: as text";
  const std::uint8_t max_scan_line = machine_.vga().crtc[platform::kCrtcMaxScanLine];
  set_crtc(platform::kCrtcMaxScanLine, static_cast<std::uint8_t>((max_scan_line & 0xE0) | 0x0E));  // a squash step
  EXPECT_NE(canvas_grid().at(80, 24).glyph, U'X') << "15-line cells: as a picture";
}

TEST_F(TerminalTextTest, ATextFrameTooBigForTheTerminalIsAPicture) {
  put(12, 40, 'X', 0x0F);
  TerminalCanvas canvas;
  platform::RgbImage image;
  const platform::DisplayFrame frame(machine_.vga(), 0);
  auto pixels = [&]() -> const platform::RgbImage& {
    frame.render(image);
    return image;
  };
  CellGrid big(160, 50);
  canvas.draw(frame, pixels, big);
  EXPECT_EQ(big.at(80, 24).glyph, U'X') << "as text";
  CellGrid small(60, 20);
  canvas.draw(frame, pixels, small);
  for (int row = 0; row < 20; ++row)
    for (int column = 0; column < 60; ++column) {
      const char32_t g = small.at(column, row).glyph;
      ASSERT_TRUE(g == U' ' || g == kUpperHalfBlock) << "as a picture";
    }
}

TEST_F(TerminalTextTest, ShortTerminalsGiveUpBlankRowsAndShowTheTextAsText) {
  // Ten rows of text from row 7, the rest blank: as on the loader screen.
  for (unsigned row = 7; row < 17; ++row) put(row, 0, static_cast<std::uint8_t>('A' + row), 0x07);
  for (const auto& [rows, first_text_row] : {std::pair{24, 7}, std::pair{20, 7}, std::pair{12, 2}, std::pair{10, 0}}) {
    const CellGrid grid = canvas_grid(80, rows);
    for (unsigned row = 7; row < 17; ++row) {
      const int at = first_text_row + static_cast<int>(row) - 7;
      EXPECT_EQ(grid.at(0, at).glyph, static_cast<char32_t>('A' + row)) << rows << " rows, screen row " << row;
    }
  }
}

TEST_F(TerminalTextTest, ABlankRowHasNoDotsOnBackgroundZero) {
  const platform::TextScreen screen_before = platform::DisplayFrame(machine_.vga(), 0).text_screen();
  EXPECT_EQ(blank_rows(screen_before), std::vector<bool>(25, true)) << "a cleared screen";
  put(1, 5, 'A', 0x07);   // a letter
  put(2, 5, 0x00, 0x10);  // a blue background
  put(3, 5, 'A', 0x00);   // black on black
  put(4, 5, 0xFF, 0x07);  // an empty glyph
  put(5, 5, 'B', 0x87);   // blinking, even in its off phase (frame 16)
  const std::vector<bool> blank = blank_rows(platform::DisplayFrame(machine_.vga(), 16).text_screen());
  EXPECT_EQ(std::vector<bool>(blank.begin(), blank.begin() + 7),
            (std::vector<bool>{true, false, false, true, true, false, true}));
}

TEST_F(TerminalTextTest, FiftyRowsOfTheEightDotFontAreText) {
  platform::bios_set_text_rows(machine_, 50);
  put(40, 3, 'Q', 0x07);
  const platform::DisplayFrame frame(machine_.vga(), 0);
  const platform::TextScreen& screen = frame.text_screen();
  ASSERT_EQ(screen.rows(), 50);
  EXPECT_TRUE(shows_whole_cells(screen));
  EXPECT_EQ(canvas_grid(80, 60).at(3, 45).glyph, U'Q');
}

}  // namespace
}  // namespace unchained::frontends
