// The VGA text display: glyphs of the ROM font the BIOS put in plane 2, the
// ninth dot column, the attribute colours and blinking, the cursor, and the
// cell height walking text memory row after row over all 400 lines.

#include <gtest/gtest.h>

#include "image_checks.h"
#include "text_colours.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/cp437_font.h"
#include "platform/software_pc.h"
#include "platform/vga/display_frame.h"
#include "platform/vga/text_screen.h"
#include "platform/video_bios.h"

namespace unchained::platform {
namespace {

using testing::kTextColours;
using testing::pixel;
using testing::Rgb;
using testing::shows;

constexpr Rgb kBlack = kTextColours[0];

constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;

bool font_dot(std::uint8_t character, unsigned line, unsigned dot) {
  return (kCp437Font[16u * character + line] >> (7 - dot)) & 1u;
}

// A fresh PC in mode 3, programmed through its ports as a program would.
// The cursor is switched off unless a test is about it.
class TextDisplayTest : public ::testing::Test {
 protected:
  TextDisplayTest() {
    bios_set_mode(machine_, 0x03);
    set_crtc(kCrtcCursorStart, 0x2D);
  }

  void put(unsigned row, unsigned column, std::uint8_t character, std::uint8_t attribute) {
    const auto offset = static_cast<std::uint16_t>((row * 80 + column) * 2);
    machine_.write_text(offset, character);
    machine_.write_text(static_cast<std::uint16_t>(offset + 1), attribute);
  }
  void set_crtc(std::uint8_t index, std::uint8_t value) {
    machine_.out(vga_port::kCrtcIndex, index);
    machine_.out(vga_port::kCrtcData, value);
  }
  void set_sequencer(std::uint8_t index, std::uint8_t value) {
    machine_.out(vga_port::kSequencerIndex, index);
    machine_.out(vga_port::kSequencerData, value);
  }
  // As a program does it: index with the palette address source off, the
  // value, then the source back on so the screen shows again.
  void set_attribute_controller(std::uint8_t index, std::uint8_t value) {
    machine_.in(vga_port::kInputStatus1);  // the flip-flop to "index"
    machine_.out(vga_port::kAttributeIndexData, index);
    machine_.out(vga_port::kAttributeIndexData, value);
    machine_.out(vga_port::kAttributeIndexData, kAcPaletteSource);
  }
  std::uint8_t attribute_controller(std::uint8_t index) { return machine_.vga().attribute[index]; }
  void place_cursor(unsigned row, unsigned column, std::uint8_t start, std::uint8_t end) {
    const auto location = static_cast<std::uint16_t>(row * 80 + column);
    set_crtc(kCrtcCursorHigh, static_cast<std::uint8_t>(location >> 8));
    set_crtc(kCrtcCursorLow, static_cast<std::uint8_t>(location));
    set_crtc(kCrtcCursorStart, start);
    set_crtc(kCrtcCursorEnd, end);
  }
  const RgbImage& render(std::uint64_t frame) {
    DisplayFrame(machine_.vga(), frame).render(image_);
    return image_;
  }

  SoftwarePc machine_;
  RgbImage image_;
};

// ---------------------------------------------------------------- glyphs and cells

TEST_F(TextDisplayTest, AGlyphIsDrawnFromTheFontInItsNineByCellHeightCell) {
  put(3, 10, 'A', 0x07);
  const RgbImage& image = render(0);
  EXPECT_TRUE(shows(image, [](int x, int y) {
    if (x / kCellWidth != 10 || y / kCellHeight != 3) return kBlack;
    const auto dot = static_cast<unsigned>(x % kCellWidth);
    const auto line = static_cast<unsigned>(y % kCellHeight);
    return dot < 8 && font_dot('A', line, dot) ? kTextColours[7] : kBlack;
  }));
  // The bar of the ROM's 'A' on line 7, dots 0-6 of the cell.
  EXPECT_EQ(pixel(image, 89, 55), kBlack);
  for (int x = 90; x <= 96; ++x) EXPECT_EQ(pixel(image, x, 55), kTextColours[7]) << x;
  EXPECT_EQ(pixel(image, 97, 55), kBlack);
}

struct NinthColumnCase {
  std::uint8_t character;
  bool line_graphics;  // attribute controller 10h bit 2
  bool repeats;
};

TEST_F(TextDisplayTest, TheNinthDotRepeatsTheEighthOnlyForLineGraphicsC0ToDF) {
  const std::array<NinthColumnCase, 12> kCases = {{
      {0xC4, true, true},    // ─
      {0xC0, true, true},    // └
      {0xDB, true, true},    // █
      {0xDF, true, true},    // ▀
      {0xD9, true, true},    // ┘: in range, but its eighth dot is never lit
      {0x41, true, false},   // A
      {0xB2, true, false},   // ▓: its eighth dot lit, yet not in range
      {0x08, true, false},   // ◘: lit on every line
      {0xBF, true, false},   // ┐
      {0xFE, true, false},   // ■: lit, past the range
      {0xC4, false, false},  // line graphics off: background
      {0xDB, false, false},
  }};
  const std::uint8_t mode_control = attribute_controller(kAcModeControl);
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "character " << std::hex << int{c.character} << " line graphics "
                                      << c.line_graphics);
    set_attribute_controller(
        kAcModeControl,
        static_cast<std::uint8_t>(c.line_graphics ? mode_control | kAcLineGraphics : mode_control & ~kAcLineGraphics));
    put(5, 20, c.character, 0x1E);  // yellow on blue
    const RgbImage& image = render(0);
    for (unsigned line = 0; line < 16; ++line) {
      const int y = 5 * kCellHeight + static_cast<int>(line);
      for (unsigned dot = 0; dot < 8; ++dot) {
        const Rgb want = font_dot(c.character, line, dot) ? kTextColours[14] : kTextColours[1];
        EXPECT_EQ(pixel(image, 20 * kCellWidth + static_cast<int>(dot), y), want) << "line " << line << " dot " << dot;
      }
      const bool lit = c.repeats && font_dot(c.character, line, 7);
      EXPECT_EQ(pixel(image, 20 * kCellWidth + 8, y), lit ? kTextColours[14] : kTextColours[1]) << "line " << line;
    }
  }
  // The horizontal line runs on unbroken from cell to cell, the letters do not.
  set_attribute_controller(kAcModeControl, mode_control);
  put(5, 20, 0xC4, 0x07);
  put(5, 21, 0xC4, 0x07);
  unsigned bar = 0;
  for (unsigned r = 0; r < 16; ++r)
    if (kCp437Font[16 * 0xC4 + r] == 0xFF) bar = r;
  const RgbImage& image = render(0);
  for (int x = 20 * kCellWidth; x < 22 * kCellWidth; ++x) {
    EXPECT_EQ(pixel(image, x, 5 * kCellHeight + static_cast<int>(bar)), kTextColours[7]) << x;
  }
}

TEST_F(TextDisplayTest, EightDotCellsPackEightyColumnsIntoTheFirst640Dots) {
  for (unsigned c = 0; c < 80; ++c) put(0, c, 0xDB, 0x0F);
  render(0);  // nine-dot cells first, so the last 80 dots had white in them
  set_sequencer(kSeqClockingMode,
                static_cast<std::uint8_t>(machine_.vga().sequencer[kSeqClockingMode] | kSeqEightDotCells));
  EXPECT_TRUE(shows(render(0), [](int x, int y) { return y < kCellHeight && x < 640 ? kTextColours[15] : kBlack; }));
}

// ---------------------------------------------------------------- colours and blinking

struct ColourCase {
  bool blink_enabled;  // attribute controller 10h bit 3
  std::uint64_t frame;
  bool characters_off;  // blinking characters show their background
};

TEST_F(TextDisplayTest, EveryAttributeShowsItsColoursAndBlinksBitSevenEvery32Frames) {
  // Each of the 256 attributes on a lower half block: the lines above it
  // show the background, the block (ninth dot included) the foreground.
  for (unsigned a = 0; a < 256; ++a) put(a / 80, a % 80, 0xDC, static_cast<std::uint8_t>(a));
  const std::array<ColourCase, 9> kCases = {{
      {true, 0, false},
      {true, 15, false},
      {true, 16, true},
      {true, 31, true},
      {true, 32, false},
      {true, 1000 * 32 + 17, true},
      {false, 0, false},
      {false, 16, false},
      {false, 31, false},
  }};
  const std::uint8_t mode_control = attribute_controller(kAcModeControl);
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "blink " << c.blink_enabled << " frame " << c.frame);
    set_attribute_controller(kAcModeControl, static_cast<std::uint8_t>(c.blink_enabled ? mode_control | kAcBlink
                                                                                       : mode_control & ~kAcBlink));
    EXPECT_TRUE(shows(render(c.frame), [&c](int x, int y) {
      const int cell = (y / kCellHeight) * 80 + x / kCellWidth;
      if (cell >= 256) return kBlack;  // mode 3's spaces, light grey on black
      const auto a = static_cast<unsigned>(cell);
      // With blinking, bit 7 is the blink bit; without, the background's intensity.
      const Rgb background = kTextColours[c.blink_enabled ? (a >> 4) & 7 : a >> 4];
      const Rgb foreground = (c.characters_off && (a & 0x80)) ? background : kTextColours[a & 15];
      return font_dot(0xDC, static_cast<unsigned>(y % kCellHeight), 0) ? foreground : background;
    }));
  }
}

TEST_F(TextDisplayTest, ThePaletteRegistersColourSelectAndDacChooseTheColours) {
  put(0, 0, 0xDB, 0x01);
  put(0, 1, 0xDB, 0x02);
  set_attribute_controller(kAcPalette0 + 1, 0x3F);  // attribute 1 now shows DAC entry 3Fh: white
  auto load_dac = [this](std::uint8_t entry, Rgb six_bits) {
    machine_.out(vga_port::kDacWriteIndex, entry);
    for (const std::uint8_t v : six_bits) machine_.out(vga_port::kDacData, v);
  };
  load_dac(0x02, {0x01, 0x20, 0x3F});  // the entry attribute 2 shows
  load_dac(0x42, {0x3F, 0x00, 0x10});  // the same with colour select bits 2-3 at 01b
  load_dac(0x72, {0x10, 0x3F, 0x00});  // bits 4-5 from colour select bits 0-1 at 11b as well
  EXPECT_EQ(pixel(render(0), 4, 4), kTextColours[15]);
  EXPECT_EQ(pixel(image_, 13, 4), (Rgb{widen_dac(0x01), widen_dac(0x20), widen_dac(0x3F)}));
  EXPECT_EQ(pixel(image_, 13, 4), (Rgb{0x04, 0x82, 0xFF}));

  set_attribute_controller(kAcColorSelect, 0x07);
  EXPECT_EQ(pixel(render(0), 13, 4), (Rgb{0xFF, 0x00, 0x41}));
  set_attribute_controller(kAcModeControl,
                           static_cast<std::uint8_t>(attribute_controller(kAcModeControl) | kAcPaletteBits54Select));
  EXPECT_EQ(pixel(render(0), 13, 4), (Rgb{0x41, 0xFF, 0x00}));

  // The colour plane enable masks the attribute's colour bits first:
  // without plane 1, attribute 2 is attribute 0, black here.
  set_attribute_controller(kAcModeControl,
                           static_cast<std::uint8_t>(attribute_controller(kAcModeControl) & ~kAcPaletteBits54Select));
  set_attribute_controller(kAcColorSelect, 0x00);
  set_attribute_controller(kAcColorPlaneEnable, 0x0D);
  EXPECT_EQ(pixel(render(0), 4, 4), kTextColours[15]);
  EXPECT_EQ(pixel(image_, 13, 4), kBlack);
}

// ---------------------------------------------------------------- the cursor

struct CursorCase {
  std::uint8_t start;  // CRTC 0Ah
  std::uint8_t end;    // CRTC 0Bh
  std::uint64_t frame;
  std::uint8_t attribute;
  int first_line;  // -1: no cursor to be seen
  int last_line;
  Rgb colour;
};

TEST_F(TextDisplayTest, TheCursorBlinksEvery16FramesOnItsScanLinesInItsCellsForeground) {
  const std::array<CursorCase, 14> kCases = {{
      {0x0D, 0x0E, 0, 0x1E, 13, 14, kTextColours[14]},  // the BIOS's underline
      {0x0D, 0x0E, 7, 0x1E, 13, 14, kTextColours[14]},
      {0x0D, 0x0E, 8, 0x1E, -1, -1, {}},  // blinked off
      {0x0D, 0x0E, 15, 0x1E, -1, -1, {}},
      {0x0D, 0x0E, 16, 0x1E, 13, 14, kTextColours[14]},
      {0x0D, 0x0E, 16, 0x9E, 13, 14, kTextColours[14]},  // over a blinking character in its off phase
      {0x00, 0x0F, 0, 0x1E, 0, 15, kTextColours[14]},    // a full block
      {0x0E, 0x1F, 0, 0x1E, 14, 15, kTextColours[14]},   // an end below the cell stops at its last line
      {0x06, 0x03, 0, 0x1E, -1, -1, {}},                 // start below end: none
      {0x2D, 0x0E, 0, 0x1E, -1, -1, {}},                 // bit 5: cursor off
      {0x10, 0x12, 0, 0x1E, -1, -1, {}},                 // below the 16-line cell
      {0x0D, 0x0E, 0, 0x70, 13, 14, kBlack},             // black on grey: a black cursor
      {0x0D, 0x0E, 0, 0x00, -1, -1, {}},                 // black on black: it vanishes
      {0x0D, 0x0E, 0, 0x07, 13, 14, kTextColours[7]},
  }};
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "cursor " << std::hex << int{c.start} << "-" << int{c.end} << " attribute "
                                      << int{c.attribute} << std::dec << " frame " << c.frame);
    put(7, 33, ' ', c.attribute);
    place_cursor(7, 33, c.start, c.end);
    const std::uint8_t a = c.attribute;
    EXPECT_TRUE(shows(render(c.frame), [&](int x, int y) {
      if (x / kCellWidth != 33 || y / kCellHeight != 7) return kBlack;
      const int line = y % kCellHeight;
      if (c.first_line >= 0 && line >= c.first_line && line <= c.last_line) return c.colour;
      return kTextColours[(a >> 4) & 7];
    }));
  }
}

TEST_F(TextDisplayTest, TheCursorLocationCountsFromMemoryLikeTheStartAddress) {
  put(7, 33, ' ', 0x0F);
  place_cursor(7, 33, 0x0D, 0x0E);
  // One row further into memory: the cursor's cell is now the seventh row.
  set_crtc(kCrtcStartHigh, 0x00);
  set_crtc(kCrtcStartLow, 80);
  machine_.vga().latch_display_start();
  EXPECT_TRUE(shows(render(0), [](int x, int y) {
    return x / kCellWidth == 33 && y / kCellHeight == 6 && (y % kCellHeight == 13 || y % kCellHeight == 14)
               ? kTextColours[15]
               : kBlack;
  }));
}

// ---------------------------------------------------------------- cell heights

struct CellHeightCase {
  std::uint8_t max_scan_line;    // CRTC 09h
  std::uint8_t preset_row_scan;  // CRTC 08h
  int lines_per_row;
  int repeats;  // scan doubling shows each glyph line twice
};

TEST_F(TextDisplayTest, RowsOfCrtcNineLinesFillAll400LinesFromMemoryRowAfterRow) {
  // Row r of memory: letters varying by row and column in colours by row,
  // as far as the CPU's 32 KiB window reaches (204 rows of 80 cells).
  constexpr unsigned kWindowRows = 0x8000 / 160;
  auto character_at = [](unsigned row, unsigned column) {
    return static_cast<std::uint8_t>('A' + (row + column) % 26);
  };
  auto attribute_at = [](unsigned row) { return static_cast<std::uint8_t>(((row / 15) % 8) << 4 | (1 + row % 15)); };
  for (unsigned r = 0; r < kWindowRows; ++r)
    for (unsigned c = 0; c < 80; ++c) put(r, c, character_at(r, c), attribute_at(r));

  const std::array<CellHeightCase, 7> kCases = {{
      {0x4F, 0, 16, 1},  // mode 3
      {0x47, 0, 8, 1},
      {0x41, 0, 2, 1},
      {0x40, 0, 1, 1},
      {0x5F, 0, 32, 1},  // lines 16-31 of a cell are blank
      {0xC7, 0, 8, 2},   // scan doubling: 8 glyph lines over 16 display lines
      {0x4F, 5, 16, 1},  // the first row starts at its sixth line
  }};
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "CRTC 09h " << std::hex << int{c.max_scan_line} << " 08h "
                                      << int{c.preset_row_scan});
    set_crtc(kCrtcMaxScanLine, c.max_scan_line);
    set_crtc(kCrtcPresetRowScan, c.preset_row_scan);
    EXPECT_TRUE(shows(render(0), [&](int x, int y) {
      const int row_lines = c.lines_per_row * c.repeats;
      const int shifted = y + c.preset_row_scan * c.repeats;
      const auto row = static_cast<unsigned>(shifted / row_lines);
      const auto line = static_cast<unsigned>((shifted % row_lines) / c.repeats);
      // Beyond the window the BIOS's mode set left the planes zero: black.
      if (row >= kWindowRows) return kBlack;
      const auto column = static_cast<unsigned>(x / kCellWidth);
      const auto dot = static_cast<unsigned>(x % kCellWidth);
      const std::uint8_t a = attribute_at(row);
      const bool lit = line < 16 && dot < 8 && font_dot(character_at(row, column), line, dot);
      return kTextColours[lit ? a & 15 : (a >> 4) & 7];
    }));
  }
}

// ---------------------------------------------------------------- the text-screen view

struct ScreenRowsCase {
  std::uint8_t max_scan_line;    // CRTC 09h
  std::uint8_t preset_row_scan;  // CRTC 08h
  int rows;                      // character rows begun in the 400 lines, counted by hand
  unsigned scan_lines_per_row;
  unsigned line_repeat;
  bool standard;
};

TEST_F(TextDisplayTest, TheViewCountsTheRowsTheCellHeightFitsInto400Lines) {
  const std::array<ScreenRowsCase, 7> kCases = {{
      {0x4F, 0, 25, 16, 1, true},  // mode 3
      {0x47, 0, 50, 8, 1, false},
      {0x4D, 0, 29, 14, 1, false},  // 28 whole rows and 8 lines of a 29th
      {0x5F, 0, 13, 32, 1, false},
      {0xCF, 0, 13, 16, 2, false},  // doubled: 32 lines a row
      {0x4F, 4, 26, 16, 1, false},  // a 12-line first row, then 24 rows and a quarter
      {0x43, 6, 94, 4, 1, false},   // a preset past the maximum: lines 6-31 and 0-3, then 4-line rows
  }};
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "CRTC 09h " << std::hex << int{c.max_scan_line} << " 08h "
                                      << int{c.preset_row_scan});
    set_crtc(kCrtcMaxScanLine, c.max_scan_line);
    set_crtc(kCrtcPresetRowScan, c.preset_row_scan);
    const TextScreen screen(machine_.vga(), 0);
    EXPECT_EQ(screen.columns(), 80);
    EXPECT_EQ(screen.rows(), c.rows);
    EXPECT_EQ(screen.scan_lines_per_row(), c.scan_lines_per_row);
    EXPECT_EQ(screen.line_repeat(), c.line_repeat);
    EXPECT_EQ(screen.first_row_scan(), c.preset_row_scan);
    EXPECT_EQ(screen.has_standard_cells(), c.standard);
  }
}

TEST_F(TextDisplayTest, TheViewsCellsCarryTheirColoursWithBlinkingApplied) {
  put(2, 5, 'A', 0x9E);  // blinking yellow on blue
  put(2, 6, 'B', 0x4F);
  place_cursor(2, 6, 0x0D, 0x0E);
  const std::uint8_t mode_control = attribute_controller(kAcModeControl);
  struct Case {
    bool blink_enabled;
    std::uint64_t frame;
    std::uint8_t background;
    bool glyph_shown;
    bool cursor;
  };
  const std::array<Case, 4> kCases = {{
      {true, 0, 1, true, true},
      {true, 8, 1, true, false},   // the cursor's off phase
      {true, 16, 1, false, true},  // the character's off phase
      {false, 16, 9, true, true},  // bit 7 brightens the background instead
  }};
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "blink " << c.blink_enabled << " frame " << c.frame);
    set_attribute_controller(kAcModeControl, static_cast<std::uint8_t>(c.blink_enabled ? mode_control | kAcBlink
                                                                                       : mode_control & ~kAcBlink));
    const TextScreen screen(machine_.vga(), c.frame);
    const TextCell& cell = screen.cell(5, 2);
    EXPECT_EQ(cell.character, 'A');
    EXPECT_EQ(cell.attribute, 0x9E);
    EXPECT_EQ(cell.foreground, 14);
    EXPECT_EQ(cell.background, c.background);
    EXPECT_EQ(cell.glyph_shown, c.glyph_shown);
    EXPECT_FALSE(cell.cursor);
    EXPECT_EQ(screen.cell(6, 2).cursor, c.cursor);
    EXPECT_EQ(screen.cursor().shown, c.cursor);
    EXPECT_EQ(screen.cursor().column, 6);
    EXPECT_EQ(screen.cursor().row, 2);
    EXPECT_EQ(screen.cursor().start_line, 0x0Du);
    EXPECT_EQ(screen.cursor().end_line, 0x0Eu);
  }
  // Switched off, or with its start below its end, the cursor keeps its place but is not shown.
  for (const auto& [start, end] : {std::pair<std::uint8_t, std::uint8_t>{0x2D, 0x0E}, {0x0E, 0x0D}}) {
    place_cursor(2, 6, start, end);
    const TextScreen screen(machine_.vga(), 0);
    EXPECT_FALSE(screen.cursor().shown) << int{start} << "-" << int{end};
    EXPECT_EQ(screen.cursor().column, 6);
  }
}

TEST_F(TextDisplayTest, TheViewResolvesTheSixteenColoursAndTheGlyphs) {
  // Mode 3's palette registers: the EGA colours, brown at 14h and the
  // bright ones at 38h-3Fh.
  constexpr std::array<std::uint8_t, 16> kDacIndices = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                                        0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
  const TextScreen screen(machine_.vga(), 0);
  for (unsigned i = 0; i < 16; ++i) {
    const Rgb want = kTextColours[i];
    EXPECT_EQ(screen.colour(i), RgbImage::rgb(want[0], want[1], want[2])) << i;
    EXPECT_EQ(screen.dac_index(i), kDacIndices[i]) << i;
  }
  EXPECT_EQ(screen.cell_width(), 9u);
  for (unsigned r = 0; r < kGlyphRows; ++r)
    EXPECT_EQ(screen.glyph('A', 0x07)[r], r < 16 ? kCp437Font[16 * 'A' + r] : 0) << "row " << r;
  EXPECT_TRUE(screen.repeats_ninth_dot(0xC4));
  EXPECT_FALSE(screen.repeats_ninth_dot(0xB3));

  set_sequencer(kSeqClockingMode,
                static_cast<std::uint8_t>(machine_.vga().sequencer[kSeqClockingMode] | kSeqEightDotCells));
  set_attribute_controller(kAcModeControl,
                           static_cast<std::uint8_t>(attribute_controller(kAcModeControl) & ~kAcLineGraphics));
  const TextScreen eight_dots(machine_.vga(), 0);
  EXPECT_EQ(eight_dots.cell_width(), 8u);
  EXPECT_FALSE(eight_dots.repeats_ninth_dot(0xC4));
}

}  // namespace
}  // namespace unchained::platform
