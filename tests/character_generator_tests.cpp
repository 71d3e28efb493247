// The character generator in plane 2: the ROM font the video BIOS loads for
// each text screen, glyphs a program writes there itself, the character map
// select register and the ninth dot. Every check compares the drawn screen
// with the fonts' bitmaps (or the glyphs the test wrote), cell by cell.

#include <gtest/gtest.h>

#include "image_checks.h"
#include "intro_fixture.h"
#include "text_colours.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <vector>

#include "control/intro.h"
#include "platform/dos.h"
#include "platform/rom_fonts.h"
#include "platform/software_pc.h"
#include "platform/vga/display_frame.h"
#include "platform/video_bios.h"

namespace unchained::platform {
namespace {

using testing::kTextColours;
using testing::Rgb;
using testing::shows;

constexpr int kCellWidth = 9;
constexpr unsigned kSlotBytes = 32;  // plane 2 keeps 32 bytes a character
// A frame in the cursor's off phase and the blinking characters' on phase.
constexpr std::uint64_t kCursorOffFrame = 8;

struct RowsCase {
  unsigned rows;  // --text-rows
  unsigned lines;
  std::span<const std::uint8_t> font;
};
const std::array<RowsCase, 4> kRowsCases = {{
    {25, 16, kRomFont8x16},
    {28, 14, kRomFont8x14},
    {43, 8, kRomFont8x8},
    {50, 8, kRomFont8x8},
}};

// A font as a test holds it: `lines` bytes a glyph, glyph c at lines * c.
struct Glyphs {
  std::span<const std::uint8_t> bytes;
  unsigned lines;
  std::uint8_t line(std::uint8_t character, unsigned l) const { return l < lines ? bytes[lines * character + l] : 0; }
};

// What dot (0-8) of glyph line `line` shows for a character in `attribute`
// on mode 3's screen: blinking on (bit 7 is no intensity), line graphics
// on (C0h-DFh repeat their eighth dot as the ninth).
Rgb cell_dot(const Glyphs& glyphs, std::uint8_t character, std::uint8_t attribute, unsigned line, unsigned dot) {
  const std::uint8_t bits = glyphs.line(character, line);
  bool lit = false;
  if (dot < 8) {
    lit = (bits >> (7 - dot)) & 1u;
  } else if (character >= 0xC0 && character <= 0xDF) {
    lit = bits & 1u;
  }
  return kTextColours[lit ? attribute & 0x0F : (attribute >> 4) & 0x07];
}

void set_sequencer(SoftwarePc& machine, std::uint8_t index, std::uint8_t value) {
  machine.out(vga_port::kSequencerIndex, index);
  machine.out(vga_port::kSequencerData, value);
}
void set_graphics(SoftwarePc& machine, std::uint8_t index, std::uint8_t value) {
  machine.out(vga_port::kGraphicsIndex, index);
  machine.out(vga_port::kGraphicsData, value);
}

// Plane 2 opened to the CPU at A0000h as a font loader does it (map mask
// plane 2, sequential addressing, read map 2, no odd/even, A0000h for 64
// KiB), `work` done, and mode 3's access put back.
template <typename Work>
void with_plane_two(SoftwarePc& machine, Work work) {
  set_sequencer(machine, kSeqMapMask, 0x04);
  set_sequencer(machine, kSeqMemoryMode, 0x06);
  set_graphics(machine, kGcReadMap, 0x02);
  set_graphics(machine, kGcMode, 0x00);
  set_graphics(machine, kGcMisc, 0x04);
  work();
  set_sequencer(machine, kSeqMapMask, 0x03);
  set_sequencer(machine, kSeqMemoryMode, 0x02);
  set_graphics(machine, kGcReadMap, 0x00);
  set_graphics(machine, kGcMode, 0x10);
  set_graphics(machine, kGcMisc, 0x0E);
}

void write_glyph(SoftwarePc& machine, std::uint32_t map_offset, std::uint8_t character,
                 const std::vector<std::uint8_t>& lines) {
  with_plane_two(machine, [&] {
    for (std::size_t l = 0; l < lines.size(); ++l)
      machine.write_video(map_offset + kSlotBytes * character + static_cast<std::uint32_t>(l), lines[l]);
  });
}

void put(SoftwarePc& machine, unsigned row, unsigned column, std::uint8_t character, std::uint8_t attribute) {
  const auto offset = static_cast<std::uint16_t>((row * 80 + column) * 2);
  machine.write_text(offset, character);
  machine.write_text(static_cast<std::uint16_t>(offset + 1), attribute);
}

RgbImage render(const SoftwarePc& machine, std::uint64_t frame) {
  RgbImage image;
  DisplayFrame(machine.vga(), frame).render(image);
  return image;
}

// ---------------------------------------------------------------- the BIOS's fonts

TEST(CharacterGenerator, EachRowCountHasItsRomFontInPlaneTwoAndTheScreenDrawsIt) {
  constexpr std::array<std::uint8_t, 3> kAttributes = {0x07, 0x1E, 0x4F};
  for (const RowsCase& c : kRowsCases) {
    SCOPED_TRACE(::testing::Message() << c.rows << " rows");
    SoftwarePc machine;
    start_dos_session(machine, {}, c.rows);
    EXPECT_EQ(machine.vga().crtc[kCrtcMaxScanLine] & 0x1F, c.lines - 1);

    // Read back through the CPU as a program would: the font, a 32-byte
    // slot a character, the lines past the font's blank.
    const Glyphs rom{c.font, c.lines};
    int wrong = 0;
    with_plane_two(machine, [&] {
      for (unsigned ch = 0; ch < 256; ++ch)
        for (unsigned l = 0; l < kSlotBytes; ++l)
          if (machine.read_video(kSlotBytes * ch + l) != rom.line(static_cast<std::uint8_t>(ch), l)) ++wrong;
    });
    EXPECT_EQ(wrong, 0) << "bytes of plane 2 that are not the font";

    // Every code in every cell the 400 lines begin, in three colours.
    const unsigned rows_shown = (400 + c.lines - 1) / c.lines;
    auto character_at = [](unsigned row, unsigned column) { return static_cast<std::uint8_t>(row * 80 + column); };
    auto attribute_at = [&](unsigned row, unsigned column) { return kAttributes[(row + column) % kAttributes.size()]; };
    for (unsigned r = 0; r < rows_shown; ++r)
      for (unsigned col = 0; col < 80; ++col) put(machine, r, col, character_at(r, col), attribute_at(r, col));
    EXPECT_TRUE(shows(render(machine, kCursorOffFrame), [&](int x, int y) {
      const auto row = static_cast<unsigned>(y) / c.lines;
      const auto column = static_cast<unsigned>(x / kCellWidth);
      return cell_dot(rom, character_at(row, column), attribute_at(row, column), static_cast<unsigned>(y) % c.lines,
                      static_cast<unsigned>(x % kCellWidth));
    }));
  }
}

// ---------------------------------------------------------------- a program's glyphs

TEST(CharacterGenerator, AGlyphAProgramWritesIntoPlaneTwoIsDrawnFromTheNextFrame) {
  SoftwarePc machine;
  start_dos_session(machine, {}, 25);
  const std::string_view text = "ABC";
  for (unsigned i = 0; i < text.size(); ++i) put(machine, 4, 10 + i, static_cast<std::uint8_t>(text[i]), 0x1E);
  const RgbImage before = render(machine, kCursorOffFrame);

  // 'B' becomes a checkerboard of 16 lines; 'A' and 'C' keep the ROM's.
  std::vector<std::uint8_t> checkers(16);
  for (unsigned l = 0; l < 16; ++l) checkers[l] = l % 2 ? 0x55 : 0xAA;
  write_glyph(machine, 0, 'B', checkers);
  std::array<std::uint8_t, 256 * 16> font{};
  std::copy(kRomFont8x16.begin(), kRomFont8x16.end(), font.begin());
  std::copy(checkers.begin(), checkers.end(), font.begin() + 16 * 'B');
  const Glyphs shown{font, 16};

  const RgbImage after = render(machine, kCursorOffFrame);
  EXPECT_TRUE(shows(after, [&](int x, int y) {
    const auto column = static_cast<unsigned>(x / kCellWidth);
    if (y / 16 != 4 || column < 10 || column >= 13) return kTextColours[0];
    return cell_dot(shown, static_cast<std::uint8_t>(text[column - 10]), 0x1E, static_cast<unsigned>(y % 16),
                    static_cast<unsigned>(x % kCellWidth));
  }));
  EXPECT_NE(before.pixels, after.pixels);
}

struct NinthDotCase {
  std::uint8_t character;
  bool line_graphics;  // attribute controller 10h bit 2
  bool ninth_lit;
};

TEST(CharacterGenerator, TheNinthDotRepeatsTheEighthOfThePlaneTwoGlyphForC0ToDF) {
  const std::array<NinthDotCase, 8> kCases = {{
      {0xBF, true, false},
      {0xC0, true, true},
      {0xC4, true, true},
      {0xDF, true, true},
      {0xE0, true, false},
      {'B', true, false},
      {0xC4, false, false},
      {0xDB, false, false},
  }};
  // Only the eighth dot lit on every line: shapes the ROM font never has
  // for these codes, so the ninth dot can only come from plane 2.
  const std::vector<std::uint8_t> eighth_dot(16, 0x01);
  for (const NinthDotCase& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "character " << std::hex << int{c.character} << " line graphics "
                                      << c.line_graphics);
    SoftwarePc machine;
    start_dos_session(machine, {}, 25);
    write_glyph(machine, 0, c.character, eighth_dot);
    if (!c.line_graphics) {
      machine.in(vga_port::kInputStatus1);
      machine.out(vga_port::kAttributeIndexData, kAcModeControl);
      machine.out(vga_port::kAttributeIndexData,
                  static_cast<std::uint8_t>(machine.vga().attribute[kAcModeControl] & ~kAcLineGraphics));
      machine.out(vga_port::kAttributeIndexData, kAcPaletteSource);
    }
    put(machine, 2, 40, c.character, 0x1E);
    const RgbImage image = render(machine, kCursorOffFrame);
    for (int y = 32; y < 48; ++y) {
      EXPECT_EQ(testing::pixel(image, 40 * kCellWidth + 7, y), kTextColours[14]) << "line " << y - 32;
      EXPECT_EQ(testing::pixel(image, 40 * kCellWidth + 8, y), c.ninth_lit ? kTextColours[14] : kTextColours[1])
          << "line " << y - 32;
    }
  }
}

// ---------------------------------------------------------------- the character map select

struct MapSelectCase {
  std::uint8_t select;  // sequencer 03h
  unsigned map_b;       // drawn for attribute bit 3 clear
  unsigned map_a;       // and set
};

TEST(CharacterGenerator, TheCharacterMapSelectPicksTheMapsAndAttributeBitThreeBetweenThem) {
  // Where the eight maps start in plane 2, from the register's description.
  constexpr std::array<std::uint32_t, 8> kMapOffsets = {0x0000, 0x4000, 0x8000, 0xC000, 0x2000, 0x6000, 0xA000, 0xE000};
  const std::array<MapSelectCase, 10> kCases = {{
      {0x00, 0, 0},  // mode 3: map 0 for all
      {0x01, 1, 0},
      {0x04, 0, 1},
      {0x05, 1, 1},
      {0x0E, 2, 3},
      {0x10, 4, 0},  // bit 4: map B's high bit
      {0x20, 0, 4},  // bit 5: map A's high bit
      {0x1B, 7, 2},
      {0x27, 3, 5},
      {0x3F, 7, 7},
  }};
  SoftwarePc machine;
  start_dos_session(machine, {}, 25);
  // Glyph 'M' of map m: the bits of m + 1 on every line, one map told from another.
  for (unsigned m = 0; m < 8; ++m)
    write_glyph(machine, kMapOffsets[m], 'M', std::vector<std::uint8_t>(16, static_cast<std::uint8_t>(m + 1)));
  put(machine, 0, 0, 'M', 0x07);  // bit 3 clear: grey
  put(machine, 0, 1, 'M', 0x0F);  // bit 3 set: white
  for (const MapSelectCase& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "select " << std::hex << int{c.select});
    set_sequencer(machine, kSeqCharacterMapSelect, c.select);
    const RgbImage image = render(machine, kCursorOffFrame);
    for (const auto& [column, map, colour] :
         {std::tuple{0, c.map_b, kTextColours[7]}, std::tuple{1, c.map_a, kTextColours[15]}}) {
      for (int dot = 0; dot < 8; ++dot) {
        const bool lit = ((map + 1) >> (7 - dot)) & 1u;
        EXPECT_EQ(testing::pixel(image, column * kCellWidth + dot, 5), lit ? colour : kTextColours[0])
            << "column " << column << " dot " << dot;
      }
    }
  }
}

// ---------------------------------------------------------------- the loader screen

TEST(CharacterGenerator, TheLoaderScreenAtEachRowCountIsDrawnInItsRomFont) {
  for (const RowsCase& c : kRowsCases) {
    SCOPED_TRACE(::testing::Message() << c.rows << " rows");
    SoftwarePc machine;
    start_dos_session(machine, default_dos_screen(), c.rows);
    testing::ScriptedSink sink;
    // Long after the morph, the loader waiting for Escape; the cursor off.
    constexpr std::uint64_t kShot = 50 * 16 + kCursorOffFrame;
    std::optional<RgbImage> image;
    std::vector<std::uint8_t> characters;
    std::vector<std::uint8_t> attributes;
    sink.watch = [&](const DisplayFrame& frame, KeyboardLine&) {
      if (frame.number() != kShot) return;
      image.emplace();
      frame.render(*image);
      const VgaAdapter& vga = machine.vga();
      EXPECT_EQ(vga.latched_display_start(), 0);
      for (std::uint32_t cell = 0; cell < 80 * 60; ++cell) {
        characters.push_back(vga.plane(0, 2 * cell));
        attributes.push_back(vga.plane(1, 2 * cell));
      }
      throw HostStop{0};
    };
    machine.set_frame_sink(&sink);
    Intro intro(machine);
    try {
      intro.run();
    } catch (const HostStop&) {
    }
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->width, 720);
    const auto drawn = std::count_if(characters.begin(), characters.end(), [](std::uint8_t ch) { return ch > ' '; });
    EXPECT_GT(drawn, 300) << "the loader screen is up";

    const Glyphs rom{c.font, c.lines};
    EXPECT_TRUE(shows(*image, [&](int x, int y) {
      const std::size_t cell = static_cast<std::size_t>(y) / c.lines * 80 + static_cast<std::size_t>(x / kCellWidth);
      return cell_dot(rom, characters[cell], attributes[cell], static_cast<unsigned>(y) % c.lines,
                      static_cast<unsigned>(x % kCellWidth));
    }));
  }
}

}  // namespace
}  // namespace unchained::platform
