// How many colours the terminal is given, and which: the depth from
// COLORTERM, the terminfo entry's colour count or the terminal's name; the
// count read from compiled entries of both formats; each colour brought to
// the nearest the terminal has, judged in OKLab.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "frontends/terminal/terminal_colours.h"
#include "frontends/terminal/terminfo.h"

namespace unchained::frontends {
namespace {

// One row of the depth table: what the environment and the terminfo entry say, and the depth that
// must follow. An empty optional stands for a terminal with no entry to read a count from. Both
// strings are streamed when a case is printed, so neither may be null.
struct DepthCase {
  const char* colorterm;
  const char* term;
  std::optional<int> terminfo_colours;
  ColourDepth expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DepthCase; without it a failing case would be shown as raw bytes.
void PrintTo(const DepthCase& c, std::ostream* os) {
  *os << "COLORTERM=" << c.colorterm << " TERM=" << c.term
      << " colors=" << (c.terminfo_colours ? std::to_string(*c.terminfo_colours) : "none");
}

class ColourDepthOf : public ::testing::TestWithParam<DepthCase> {};

TEST_P(ColourDepthOf, TheEnvironmentThenTerminfoThenTheName) {
  const DepthCase& c = GetParam();
  EXPECT_EQ(colour_depth(c.colorterm, c.term, c.terminfo_colours), c.expected);
}

// The rows set the sources against each other: truecolor wins over an entry that says 8, while a
// COLORTERM of "yes" settles nothing and leaves the decision to the entry. A count between the
// supported depths goes down, so 88 colours are used as 16.
INSTANTIATE_TEST_SUITE_P(
    Table, ColourDepthOf,
    ::testing::Values(DepthCase{"truecolor", "xterm", 8, ColourDepth::direct},
                      DepthCase{"24bit", "screen", std::nullopt, ColourDepth::direct},
                      DepthCase{"", "xterm-256color", 256, ColourDepth::indexed_256},
                      DepthCase{"", "xterm-256color", std::nullopt, ColourDepth::indexed_256},  // no entry: the name
                      DepthCase{"", "xterm-direct", 1 << 24, ColourDepth::direct},
                      DepthCase{"", "rxvt-88color", 88, ColourDepth::ansi_16},
                      DepthCase{"", "linux", 8, ColourDepth::ansi_16},
                      DepthCase{"", "vt100", std::nullopt, ColourDepth::ansi_16},
                      DepthCase{"yes", "xterm-256color", 8, ColourDepth::ansi_16},  // the entry over the name
                      DepthCase{"", "", std::nullopt, ColourDepth::ansi_16}));

// A compiled entry with `numbers` numbers, colors (number 13) among them.
std::vector<unsigned char> entry(bool wide, int colours, const std::string& names = "xterm-test|a test",
                                 unsigned booleans = 3) {
  std::vector<unsigned char> e;
  // Low byte first, as compiled entries store their numbers. Bits above the sixteenth must be
  // masked off or shifted down by the caller.
  auto put16 = [&e](unsigned v) {
    e.push_back(static_cast<unsigned char>(v & 0xFF));
    e.push_back(static_cast<unsigned char>(v >> 8));
  };
  const unsigned numbers = 15;
  // The magic number picks the width of the numbers section: 16 bits each for 0432, 32 bits each
  // for 01036.
  put16(wide ? 01036 : 0432);
  // The size counts the terminating zero that is pushed after the names.
  put16(static_cast<unsigned>(names.size() + 1));
  put16(booleans);
  put16(numbers);
  // No string offsets and an empty string table: the entry ends with its numbers.
  put16(0);
  put16(0);
  e.insert(e.end(), names.begin(), names.end());
  e.push_back(0);
  e.insert(e.end(), booleans, 1);
  // The numbers start on an even offset. With the default names, 12 header bytes, 18 of names and
  // 3 booleans make 33, so one byte of padding follows.
  if (e.size() % 2) e.push_back(0);
  for (unsigned n = 0; n < numbers; ++n) {
    // Each other number is 80, so a reader that is off by one position returns 80 rather than the
    // expected count.
    const auto v = static_cast<std::uint32_t>(n == 13 ? colours : 80);
    put16(v & 0xFFFF);
    if (wide) put16(v >> 16);
  }
  return e;
}

TEST(TerminfoTest, ReadsTheColourCountOfBothFormats) {
  EXPECT_EQ(terminfo_colours(entry(false, 256)), 256);
  EXPECT_EQ(terminfo_colours(entry(false, 8, "odd|names")), 8) << "numbers start on an even byte";
  EXPECT_EQ(terminfo_colours(entry(true, 1 << 24)), 1 << 24);
  // In the 16-bit format 0xFFFF is the bit pattern of -1, so it cannot be read as 65535 colours.
  EXPECT_EQ(terminfo_colours(entry(false, 0xFFFF)), std::nullopt) << "-1: absent";
  EXPECT_EQ(terminfo_colours(entry(true, -2)), std::nullopt) << "-2: cancelled";
  std::vector<unsigned char> cut = entry(false, 256);
  // Four bytes are numbers 13 and 14, so colors itself is gone while the header still announces 15
  // numbers.
  cut.erase(cut.end() - 4, cut.end());
  EXPECT_EQ(terminfo_colours(cut), std::nullopt) << "cut short";
  std::vector<unsigned char> wrong = entry(false, 256);
  wrong[0] = 0x1B;
  EXPECT_EQ(terminfo_colours(wrong), std::nullopt) << "not an entry";
}

TEST(TerminfoTest, SearchesTheDirectoriesInOrderByFirstLetterOrItsCode) {
  // The process id keeps test processes that run at the same time out of each other's files.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("unchained-terminfo-" + std::to_string(::getpid()));
  auto write = [&](const std::string& path, const std::vector<unsigned char>& bytes) {
    std::filesystem::create_directories((root / path).parent_path());
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before any lookup reads it.
    std::ofstream(root / path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  // The same name with different counts in two directories shows which one was read: 16 means the
  // first. The entry xhex exists only in the second, under 78, the hexadecimal code of 'x'.
  write("first/x/xterm-test", entry(false, 16));
  write("second/x/xterm-test", entry(false, 256));
  write("second/78/xhex", entry(false, 88));
  const std::vector<std::string> directories = {(root / "first").string(), (root / "second").string()};
  EXPECT_EQ(terminfo_colours("xterm-test", directories), 16);
  EXPECT_EQ(terminfo_colours("xhex", directories), 88);
  EXPECT_EQ(terminfo_colours("nothing", directories), std::nullopt);
  EXPECT_EQ(terminfo_colours("../x/xterm-test", directories), std::nullopt) << "a name is not a path";
  std::filesystem::remove_all(root);

  // The empty item between the two colons adds no directory, and the system directories come after
  // the listed ones.
  EXPECT_EQ(terminfo_directories("/t", "/home/u", "/a::/b"),
            (std::vector<std::string>{"/t", "/home/u/.terminfo", "/a", "/b", "/etc/terminfo", "/lib/terminfo",
                                      "/usr/share/terminfo"}));
}

TEST(ColourReducerTest, TwentyFourBitColoursStayAsTheyAre) {
  ColourReducer reducer(ColourDepth::direct);
  EXPECT_EQ(reducer.reduce(0x3C82C3), 0x3C82C3u);
}

TEST(ColourReducerTest, The256ColoursAreTheCubeAndTheGreyRamp) {
  EXPECT_EQ(indexed_rgb(16), 0x000000u);
  EXPECT_EQ(indexed_rgb(17), 0x00005Fu);
  // Red 5, green 2 and blue 1 give index 209; the cube's levels are 00, 5F, 87, AF, D7 and FF,
  // hence FF875F.
  EXPECT_EQ(indexed_rgb(16 + 36 * 5 + 6 * 2 + 1), 0xFF875Fu);
  EXPECT_EQ(indexed_rgb(231), 0xFFFFFFu);
  EXPECT_EQ(indexed_rgb(232), 0x080808u);
  EXPECT_EQ(indexed_rgb(255), 0xEEEEEEu);
  ColourReducer reducer(ColourDepth::indexed_256);
  // No colour occurs twice in this range, so each index has one right answer: the ramp runs 8, 18,
  // up to 238, and the cube's greys are 0, 95, 135, 175, 215 and 255.
  for (unsigned n = 16; n < 256; ++n) {
    // Each is its own nearest, give or take the 6 bits a channel matched on.
    EXPECT_EQ(reducer.reduce(indexed_rgb(n)), kIndexedColour | n) << n;
  }
}

TEST(ColourReducerTest, NearestIsJudgedAsTheEyeSees) {
  ColourReducer reducer(ColourDepth::indexed_256);
  // A grey goes to the ramp's nearest step (58h), not the cube's grey (5Fh).
  EXPECT_EQ(reducer.reduce(0x5A5A5A), kIndexedColour | 240);
  // 5Eh is 94, one step from the cube's grey 95 at index 59 and four from the ramp's 98, so here
  // the cube wins.
  EXPECT_EQ(reducer.reduce(0x5E5E5E), kIndexedColour | 59);
  // A saturated VGA blue keeps its hue rather than going grey.
  EXPECT_EQ(reducer.reduce(0x0000AA), kIndexedColour | 19);
  // VGA and ANSI number the colours differently: blue is 1 in VGA and 4 in ANSI, brown 6 and 3.
  ColourReducer ansi(ColourDepth::ansi_16);
  // The 16 text colours go to their ANSI counterparts: blue is ANSI 4,
  // brown ANSI 3, bright cyan ANSI 14.
  EXPECT_EQ(ansi.reduce(0x0000AA), kIndexedColour | 4);
  EXPECT_EQ(ansi.reduce(0xAA5500), kIndexedColour | 3);
  EXPECT_EQ(ansi.reduce(0x55FFFF), kIndexedColour | 14);
  EXPECT_EQ(ansi.reduce(0xD05010), kIndexedColour | 3) << "an orange: the brown";
  EXPECT_EQ(ansi.reduce(0x000000), kIndexedColour | 0);
}

// Once both halves reduce to the same colour, a half block looks just like a space, so the cell
// must become the space; otherwise two cells that look alike would compare as different.
TEST(ColourReducerTest, ReducedCellsKeepOneFormForEachLook) {
  ColourReducer reducer(ColourDepth::ansi_16);
  CellGrid grid(2, 1);
  grid.at(0, 0) = half_blocks(0x0000A0, 0x0000AA);  // two blues that become one
  grid.at(1, 0) = make_cell(U'A', 0xFFFFFF, 0x0000AA);
  reducer.reduce(grid);
  EXPECT_EQ(grid.at(0, 0), (TerminalCell{U' ', kIndexedColour | 4, kIndexedColour | 4}));
  EXPECT_EQ(grid.at(1, 0), (TerminalCell{U'A', kIndexedColour | 15, kIndexedColour | 4}));
}

}  // namespace
}  // namespace unchained::frontends
