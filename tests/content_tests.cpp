// The built-in content, as the program sees it through built_in_content(),
// keeps the formats its readers rely on: the picture's frame and background,
// the font sheet's cells and glyph order, the scroll texts, the loader
// screen, the console texts, and the self-check that guards all of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "content/intro_content.h"

namespace unchained {
namespace {

// Hands out a reference to the one built-in object, so the tests read the content in place. Only
// the self-check test makes a copy, because it needs bytes it can change.
const IntroContent& built_in() { return built_in_content(); }

// The size of a content field, known when the test is compiled.
template <typename Field>
constexpr std::size_t size_of = std::tuple_size_v<Field>;

// Two upper-case digits with a leading zero, so 0x0A gives "0Ah". A byte needs three characters
// and the NUL, which fit the 8-byte buffer.
std::string hex(std::uint8_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02Xh", value);
  return text;
}

// Space to tilde. CR, LF, NUL and 7Fh are outside, so a check that permits line ends has to name
// them itself.
bool printable_ascii(std::uint8_t b) { return b >= 0x20 && b <= 0x7E; }

// Gathers the mismatches of one scan and reports their number and the first
// few, so that a fault in a large image gives one readable failure.
class Findings {
 public:
  // The counter moves on every call, even after the eighth, so the total stays exact while the
  // listing stops growing.
  void add(const std::string& what) {
    if (count_++ < 8) listed_ += "\n  " + what;
  }
  std::size_t count() const { return count_; }
  ::testing::AssertionResult none() const {
    // Returned as an AssertionResult so that EXPECT_TRUE prints the listing, and a caller can
    // still stream its own explanation after it.
    if (count_ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << count_ << " mismatch(es), the first:" << listed_;
  }

 private:
  // May be larger than the number of entries in listed_, which stops at eight.
  std::size_t count_ = 0;
  std::string listed_;
};

// ---------------------------------------------------------------- Picture

constexpr unsigned kPictureWidth = 320;
constexpr unsigned kPictureHeight = 200;
// picture() does no range check, so its indexing relies on this size: 320 * 200 = 64000, one byte
// a pixel.
static_assert(size_of<decltype(IntroContent::Picture)> == kPictureWidth * kPictureHeight);

// Rows follow one another without padding: pixel (60, 132) is byte 320 * 132 + 60 = 42300. Callers
// must keep x below 320 and y below 200.
std::uint8_t picture(unsigned x, unsigned y) { return built_in().Picture[kPictureWidth * y + x]; }

struct Box {
  const char* name;
  unsigned top, bottom, left, right;  // inclusive
  std::uint8_t value;
};

// The scroller frame as filled boxes, outermost first; a pixel takes the
// value of the last box that holds it, which leaves rings one pixel wide.
constexpr Box kFrameBoxes[] = {
    {"outer ring", 129, 150, 57, 263, 50},
    {"middle ring", 130, 149, 58, 262, 40},
    {"inner ring", 131, 148, 59, 261, 32},
    {"inner area", 132, 147, 60, 260, 15},
    {"inner area's column 260, right of the scroller window", 132, 147, 260, 260, 15},
};

// Row bands whose every pixel is fixed: background, apart from the frame.
struct Band {
  const char* name;
  unsigned top, bottom;
};
// Rows 1-122 are in no band because the artwork lies there; the next test checks them by index
// range instead of by exact value.
constexpr Band kFixedBands[] = {
    {"row 0", 0, 0},
    {"rows 123-128, between the artwork and the frame", 123, 128},
    {"rows 129-150, the frame and the background beside it", 129, 150},
    {"rows 151-199, below the frame", 151, 199},
};

TEST(PictureContent, FrameRingsAndBackgroundRowsHoldExactly) {
  for (const Band& band : kFixedBands) {
    SCOPED_TRACE(band.name);
    // A fresh collector for each band, so a damaged band cannot use up the eight listed entries of
    // the next one.
    Findings findings;
    for (unsigned y = band.top; y <= band.bottom; ++y) {
      for (unsigned x = 0; x < kPictureWidth; ++x) {
        // These defaults stand for a pixel that lies in no box: index 0, reported as background.
        const char* region = "background";
        std::uint8_t expected = 0;
        // No early exit, since the last match must win. Pixel (57, 129) lies only in the outer
        // ring and expects 50; pixel (60, 132) lies in the first four boxes and expects 15. Column
        // 260 matches the fifth box too, which keeps the value 15 and changes only the name in the
        // report.
        for (const Box& box : kFrameBoxes) {
          if (y >= box.top && y <= box.bottom && x >= box.left && x <= box.right) {
            region = box.name;
            expected = box.value;
          }
        }
        if (picture(x, y) != expected)
          findings.add(std::string(region) + " at (" + std::to_string(x) + ", " + std::to_string(y) + ") holds " +
                       std::to_string(picture(x, y)) + ", not " + std::to_string(expected));
      }
    }
    EXPECT_TRUE(findings.none());
  }
}

TEST(PictureContent, ArtworkKeepsToItsIndicesAndColourFamilies) {
  // Indices from 96 on belong to the backdrop gradient painted at run time.
  Findings outside;
  // The limit is tighter than the gradient's start: indices 64-95 are refused as well as those
  // from 96 on.
  for (unsigned y = 0; y < kPictureHeight; ++y)
    for (unsigned x = 0; x < kPictureWidth; ++x)
      if (picture(x, y) > 63)
        // Not "(" + std::string: GCC 12 misreads that in release builds (a false -Wrestrict).
        outside.add(std::to_string(picture(x, y)) + " at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
  EXPECT_TRUE(outside.none()) << "pixels beyond the artwork indices 0..63";

  struct Family {
    const char* name;
    unsigned top, bottom, left, right;
    std::uint8_t low, high;
  };
  // The two regions overlap in rows 85-121, columns 0-119. That does no harm, because each family
  // counts only pixels within its own index range.
  constexpr Family kFamilies[] = {
      {"the face at the left, in warm indices 1-15", 1, 122, 0, 119, 1, 15},
      {"the wide logo, in blues 32-53", 85, 121, 0, 319, 32, 53},
  };
  // A presence check only: one pixel in the family's range is enough, and other indices in the
  // same region are not counted as mismatches.
  for (const Family& family : kFamilies) {
    unsigned used = 0;
    for (unsigned y = family.top; y <= family.bottom; ++y)
      for (unsigned x = family.left; x <= family.right; ++x)
        if (picture(x, y) >= family.low && picture(x, y) <= family.high) ++used;
    EXPECT_GT(used, 0u) << family.name << " is missing from rows " << family.top << "-" << family.bottom << ", columns "
                        << family.left << "-" << family.right;
  }
}

// ------------------------------------------------------- Font and glyphs

constexpr unsigned kFontWidth = 320;
constexpr unsigned kFontHeight = 48;
// 320 * 48 = 15360 bytes, which is three rows of 20 cells, each 16 by 16 pixels. That gives the 60
// cells below.
static_assert(size_of<decltype(IntroContent::FontSheet)> == kFontWidth * kFontHeight);
constexpr unsigned kCells = 60;
constexpr std::uint8_t kFontBackground = 21;

// The sheet is stored by whole pixel rows, not cell by cell. Cell 25, row 3, column 2 is the sixth
// cell of the second cell row: 320 * (16 + 3) + 16 * 5 + 2 = 6162.
std::uint8_t font_pixel(unsigned cell, unsigned row, unsigned column) {
  return built_in().FontSheet[kFontWidth * (16 * (cell / 20) + row) + 16 * (cell % 20) + column];
}

// The character of every cell that names one, in cell order: cell 0 the
// space, then A-Z, 0-9, the punctuation, F8h (the double quote), the
// faces s and b, the arrows ^ and _, and the blank A0h in cell 53.
constexpr std::string_view kNamedCells = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789?,;:!'\xF8$.sb^_-()\xA0";
// Guards the literal above: an embedded NUL would cut the view short, and a hexadecimal digit
// placed right after \xF8 would be read as part of that escape.
static_assert(kNamedCells.size() == 54);

TEST(GlyphOrderContent, NamesEachCellItsCharacter) {
  const auto& order = built_in().GlyphOrder;
  // Both sides are compared as unsigned bytes, because F8h and A0h are negative where char is
  // signed.
  for (unsigned cell = 0; cell < kNamedCells.size(); ++cell)
    EXPECT_EQ(order[cell], static_cast<std::uint8_t>(kNamedCells[cell]))
        << "cell " << cell << " names " << hex(order[cell]) << ", not "
        << hex(static_cast<std::uint8_t>(kNamedCells[cell]));
  // Cells 54-59 name no character: the lookup takes the first match, so any
  // value there must be the NUL (which never reaches it) or an earlier name.
  for (unsigned cell = static_cast<unsigned>(kNamedCells.size()); cell < kCells; ++cell) {
    // Looks among the 54 named characters only. The NUL is not one of them, so the next line has
    // to allow it separately.
    const bool earlier = kNamedCells.find(static_cast<char>(order[cell])) != std::string_view::npos;
    EXPECT_TRUE(order[cell] == 0 || earlier) << "cell " << cell << " names " << hex(order[cell]);
  }
}

// Sorts the cells into blank ones, marks and full-height characters, then scans each cell's 256
// pixels once and judges it by what its kind demands.
TEST(FontSheetContent, CellsHoldGlyphsWhereTheGlyphOrderNamesThem) {
  enum class Kind { blank, glyph, full_height_glyph };
  struct CellRange {
    const char* name;
    unsigned first, last;
    Kind kind;
  };
  // The ranges must cover cells 0-59 without a gap, or a cell goes unchecked: one space, 36
  // letters and digits, 16 marks and 7 blank cells.
  constexpr CellRange kRanges[] = {
      {"the space", 0, 0, Kind::blank},
      {"a letter or digit", 1, 36, Kind::full_height_glyph},
      {"a punctuation mark, face or arrow", 37, 52, Kind::glyph},
      {"a blank cell", 53, kCells - 1, Kind::blank},
  };
  for (const CellRange& range : kRanges) {
    for (unsigned cell = range.first; cell <= range.last; ++cell) {
      SCOPED_TRACE("cell " + std::to_string(cell) + ", " + range.name);
      unsigned glyph_pixels = 0;
      bool reaches_top = false;
      bool reaches_bottom = false;
      Findings strays;
      Findings gap;
      for (unsigned r = 0; r < 16; ++r) {
        for (unsigned j = 0; j < 16; ++j) {
          const std::uint8_t v = font_pixel(cell, r, j);
          // Has to come before the checks below: the background index 21 is itself outside 1..14
          // and would be reported as a stray.
          if (v == kFontBackground) continue;
          const std::string where =
              "row " + std::to_string(r) + " column " + std::to_string(j) + " holds " + std::to_string(v);
          // An empty last column keeps glyphs at least one pixel apart when cells are drawn side
          // by side. A pixel here can also be listed among the strays, since the two checks are
          // independent.
          if (j == 15) gap.add(where);
          // In a blank cell whatever is not background is a stray; in a glyph cell index 0 is one
          // too, as is 15 or above.
          if (range.kind == Kind::blank || v < 1 || v > 14) strays.add(where);
          ++glyph_pixels;
          // Once set, the flag stays set for the cell, so one pixel in row 0 is enough; row 15 is
          // handled the same way.
          reaches_top = reaches_top || r == 0;
          reaches_bottom = reaches_bottom || r == 15;
        }
      }
      EXPECT_TRUE(gap.none()) << "column 15 must be background " << int{kFontBackground};
      EXPECT_TRUE(strays.none()) << (range.kind == Kind::blank ? "a blank cell holds only background 21"
                                                               : "glyph pixels use indices 1..14");
      if (range.kind != Kind::blank) {
        EXPECT_GT(glyph_pixels, 0u) << "the cell has no glyph";
      }
      // Marks, faces and arrows may be shorter, so only letters and digits must touch both the
      // first and the last row.
      if (range.kind == Kind::full_height_glyph) {
        EXPECT_TRUE(reaches_top) << "the glyph does not reach row 0";
        EXPECT_TRUE(reaches_bottom) << "the glyph does not reach row 15";
      }
    }
  }
}

// ---------------------------------------------------------- Scroll texts

TEST(ScrollTextContent, TextsHaveTheirLengthsAndOnlyDrawableCharacters) {
  // The bytes a text may hold: those that cells 0-53 name; the NUL ends it.
  std::array<bool, 256> drawable{};
  // Marked from the content's own glyph order rather than from kNamedCells, so the texts are
  // judged against the cells that the content really provides.
  for (unsigned cell = 0; cell < kNamedCells.size(); ++cell) drawable[built_in().GlyphOrder[cell]] = true;
  drawable[0] = false;

  struct Text {
    const char* name;
    std::span<const std::uint8_t> bytes;
    // Length without the closing NUL, which makes it the index of that NUL as well.
    std::size_t characters;
  };
  const Text kTexts[] = {
      {"main text", built_in().MainScrollText, 359},
      {"members text", built_in().MembersScrollText, 1115},
  };
  // Each text's characters and its NUL.
  static_assert(size_of<decltype(IntroContent::MainScrollText)> == 359 + 1);
  static_assert(size_of<decltype(IntroContent::MembersScrollText)> == 1115 + 1);
  for (const Text& text : kTexts) {
    SCOPED_TRACE(text.name);
    EXPECT_EQ(text.bytes.back(), 0) << "the text must end in its NUL";
    Findings findings;
    // Stops before the closing NUL, so a zero found in this loop is one that would end the text
    // too soon.
    for (std::size_t i = 0; i < text.characters; ++i) {
      const std::uint8_t b = text.bytes[i];
      if (b == 0) {
        findings.add("a NUL at " + std::to_string(i) + " ends the text early");
      } else if (!drawable[b]) {
        // Most lower-case letters have no glyph; only s and b are named, for the two faces. The
        // hint points at a letter typed in the wrong case: an 'a' is reported as "61h (lower
        // case)".
        const bool lower = b >= 'a' && b <= 'z';
        findings.add(hex(b) + (lower ? " (lower case)" : "") + " at " + std::to_string(i) + " is in no glyph cell");
      }
    }
    EXPECT_TRUE(findings.none());
  }
}

// --------------------------------------------------------- Loader screen

constexpr unsigned kLoaderRows = 10;
constexpr unsigned kLoaderColumns = 80;
// 10 * 80 = 800 bytes: the image holds one character code a cell and no attribute bytes.
static_assert(size_of<decltype(IntroContent::LoaderScreenImage)> == kLoaderRows * kLoaderColumns);

// Row by row, 80 codes to a row, so the prompt's first letter at row 9, column 10 is byte 730. No
// range check is made.
std::uint8_t loader(unsigned row, unsigned column) {
  return built_in().LoaderScreenImage[kLoaderColumns * row + column];
}

// Failure text for one cell. The code is given in hexadecimal because many of these bytes are
// line-drawing characters that may not print in a test log.
std::string cell_name(unsigned row, unsigned column) {
  return "row " + std::to_string(row) + " column " + std::to_string(column) + " holds " + hex(loader(row, column));
}

TEST(LoaderScreenContent, HoldsOnlyPrintableAndBoxCharacters) {
  Findings findings;
  for (unsigned row = 0; row < kLoaderRows; ++row)
    for (unsigned column = 0; column < kLoaderColumns; ++column) {
      const std::uint8_t b = loader(row, column);
      // B3h-DAh is the line-drawing block of code page 437. The whole block passes here; the panel
      // and logo tests below pin down which of its characters may stand where.
      if (!printable_ascii(b) && !(b >= 0xB3 && b <= 0xDA)) findings.add(cell_name(row, column));
    }
  EXPECT_TRUE(findings.none()) << "bytes outside 20h-7Eh and B3h-DAh";
}

TEST(LoaderScreenContent, PanelsAreFramedAroundLinesOfText) {
  struct FramePart {
    const char* name;
    unsigned top, bottom, left, right;  // relative to the panel's left column
    std::uint8_t code;
  };
  // Together the parts go once round a frame of 23 columns and 9 rows. Top and left are single
  // lines, right and bottom double ones, so the corners mix both styles. Rows are absolute, as
  // both panels start at row 0.
  constexpr FramePart kFrame[] = {
      {"top-left corner", 0, 0, 0, 0, 0xDA},    {"top edge", 0, 0, 1, 21, 0xC4},
      {"top-right corner", 0, 0, 22, 22, 0xB7}, {"left edge", 1, 7, 0, 0, 0xB3},
      {"right edge", 1, 7, 22, 22, 0xBA},       {"bottom-left corner", 8, 8, 0, 0, 0xD4},
      {"bottom edge", 8, 8, 1, 21, 0xCD},       {"bottom-right corner", 8, 8, 22, 22, 0xBC},
  };
  struct Panel {
    const char* name;
    unsigned left;
  };
  // The right panel ends at 57 + 22 = 79, the last column. Columns 23-56 between the panels are
  // left for the middle lines and the logo.
  constexpr Panel kPanels[] = {{"left panel", 0}, {"right panel", 57}};
  for (const Panel& panel : kPanels) {
    SCOPED_TRACE(panel.name);
    for (const FramePart& part : kFrame) {
      Findings findings;
      for (unsigned row = part.top; row <= part.bottom; ++row)
        for (unsigned column = panel.left + part.left; column <= panel.left + part.right; ++column)
          if (loader(row, column) != part.code) findings.add(cell_name(row, column));
      EXPECT_TRUE(findings.none()) << "the " << part.name << " is " << hex(part.code);
    }
    Findings text;
    // The 21 columns and 7 rows inside the frame. Line-drawing characters are refused here
    // although the earlier test allows them.
    for (unsigned row = 1; row <= 7; ++row)
      for (unsigned column = panel.left + 1; column <= panel.left + 21; ++column)
        if (!printable_ascii(loader(row, column))) text.add(cell_name(row, column));
    EXPECT_TRUE(text.none()) << "the lines inside the frame are plain text";
  }
}

TEST(LoaderScreenContent, MiddleLinesAreCentredTextAndThePromptIsFixed) {
  struct Line {
    const char* name;
    unsigned row;
  };
  constexpr Line kCentred[] = {{"title", 0}, {"heading", 1}, {"division line", 8}};
  for (const Line& line : kCentred) {
    SCOPED_TRACE(line.name);
    std::string text;
    // Collects the 34 columns between the panels. A bad byte is reported but still appended, so
    // positions in the string keep matching the columns.
    for (unsigned column = 23; column <= 56; ++column) {
      EXPECT_TRUE(printable_ascii(loader(line.row, column))) << cell_name(line.row, column);
      text += static_cast<char>(loader(line.row, column));
    }
    const std::size_t first = text.find_first_not_of(' ');
    // Must stop the test for an all-blank line: the trailing count below would otherwise be
    // computed from npos.
    ASSERT_NE(first, std::string::npos) << "the line is empty";
    // Spaces after the last visible character: if that stands at index 28 of the 34, then 33 - 28
    // = 5 remain.
    const std::size_t trailing = text.size() - 1 - text.find_last_not_of(' ');
    // Subtracts the smaller from the larger because the counts are unsigned and would wrap. A
    // difference of one is accepted since an odd length cannot be centred exactly: 25 characters
    // leave 9 spaces, split 4 and 5.
    EXPECT_LE(first > trailing ? first - trailing : trailing - first, 1u)
        << "'" << text << "' is not centred in columns 23-56";
  }

  const std::string prompt =
      std::string(10, ' ') + "if you're a member press *welcome-commander-key* -else  esc!" + std::string(10, ' ');
  // Ten spaces, 60 characters and ten spaces make up the row. Stopping on another length keeps
  // prompt[column] within the string in the loop below.
  ASSERT_EQ(prompt.size(), kLoaderColumns);
  for (unsigned column = 0; column < kLoaderColumns; ++column)
    EXPECT_EQ(loader(9, column), static_cast<std::uint8_t>(prompt[column])) << "prompt line, column " << column;
}

TEST(LoaderScreenContent, LogoIsADoubleFrameAroundSingleStrokes) {
  // What each cell of rows 2-7, columns 26-53 may hold; the last region that
  // holds a cell decides. The frame's right side steps out to column 53 on
  // rows 3-6, which leaves column 53 blank on rows 2 and 7.
  struct Region {
    const char* name;
    unsigned top, bottom, left, right;
    std::string_view allowed;
  };
  constexpr std::string_view kStrokes = " \xB3\xC4\xC0\xC2\xBF\xD9";  // space | - corners and tee
  // The order carries meaning. The wide inside region must come first, both so that the step
  // corners can override it and because the stroke count below refers to entry 0. Row 3, column 52
  // lies inside and in the upper step's inner corner, so only D3h is allowed there; in rows 4 and
  // 5 column 52 stays inside.
  constexpr Region kLogo[] = {
      {"inside the logo", 3, 6, 27, 52, kStrokes},
      {"top-left corner", 2, 2, 26, 26, "\xC9"},
      {"top edge", 2, 2, 27, 51, "\xCD\xD1"},
      {"top-right corner", 2, 2, 52, 52, "\xBB"},
      {"notch beside the top-right corner", 2, 2, 53, 53, " "},
      {"left side", 3, 6, 26, 26, "\xBA"},
      {"upper step, inner corner", 3, 3, 52, 52, "\xD3"},
      {"upper step, outer corner", 3, 3, 53, 53, "\xB7"},
      {"right side", 4, 5, 53, 53, "\xBA"},
      {"lower step, inner corner", 6, 6, 52, 52, "\xD6"},
      {"lower step, outer corner", 6, 6, 53, 53, "\xBD"},
      {"bottom-left corner", 7, 7, 26, 26, "\xC8"},
      {"bottom edge", 7, 7, 27, 51, "\xCD\xCF"},
      {"bottom-right corner", 7, 7, 52, 52, "\xBC"},
      {"notch beside the bottom-right corner", 7, 7, 53, 53, " "},
  };
  Findings findings;
  unsigned strokes = 0;
  unsigned top_tees = 0;
  unsigned bottom_tees = 0;
  for (unsigned row = 2; row <= 7; ++row) {
    for (unsigned column = 26; column <= 53; ++column) {
      const Region* decides = nullptr;
      for (const Region& region : kLogo)
        if (row >= region.top && row <= region.bottom && column >= region.left && column <= region.right)
          decides = &region;
      // Catches a hole in the region table and protects the dereferences below.
      ASSERT_NE(decides, nullptr) << "no region for row " << row << " column " << column;
      // Converted to char to match the element type of the allowed sets, so codes above 7Fh
      // compare equal whether char is signed or not.
      const char c = static_cast<char>(loader(row, column));
      if (decides->allowed.find(c) == std::string_view::npos)
        findings.add(std::string(decides->name) + ": " + cell_name(row, column));
      // Compares the deciding entry itself, so step corners, which also lie within the inside
      // rectangle, are not counted as strokes.
      if (decides == &kLogo[0] && c != ' ') ++strokes;
      // Counted wherever it stands, but the table allows D1h only in the top edge and CFh only in
      // the bottom one; a misplaced tee is therefore counted here and listed as a mismatch too.
      if (loader(row, column) == 0xD1) ++top_tees;
      if (loader(row, column) == 0xCF) ++bottom_tees;
    }
  }
  EXPECT_TRUE(findings.none());
  // The regions alone would accept an empty frame with plain edges, as a space is allowed inside
  // and CDh along the edges. These counts demand at least one stroke and one tee on either edge.
  EXPECT_GT(strokes, 0u) << "the frame holds no strokes";
  EXPECT_GT(top_tees, 0u) << "the top edge has no \xE2\x95\xA4 (D1h)";
  EXPECT_GT(bottom_tees, 0u) << "the bottom edge has no \xE2\x95\xA7 (CFh)";
}

// ---------------------------------------------------------- Console texts

TEST(ConsoleTextContent, EveryTextEndsAtItsOnlyDollarWithLfCrLineEnds) {
  struct Text {
    const char* name;
    std::span<const std::uint8_t> bytes;
  };
  const Text kTexts[] = {
      {"no-VGA message", built_in().NoVgaMessage},
      {"report template", built_in().ReportTemplate},
      {"integrity failure text", built_in().IntegrityFailureText},
  };
  for (const Text& text : kTexts) {
    SCOPED_TRACE(text.name);
    // back() on an empty span is undefined, so an empty text has to end the test here.
    ASSERT_FALSE(text.bytes.empty());
    EXPECT_EQ(text.bytes.back(), '$') << "the text must end in its terminator";
    Findings findings;
    // Leaves out the last byte, which is the terminator checked above, and keeps the look-ahead at
    // i + 1 within the text.
    for (std::size_t i = 0; i + 1 < text.bytes.size(); ++i) {
      const std::uint8_t b = text.bytes[i];
      const std::string at = " at " + std::to_string(i);
      // DOS string output stops at the first '$', so one inside the text would hide the rest.
      if (b == '$') {
        findings.add("a '$'" + at + " cuts the text short");
      } else if (b == 0x0A && text.bytes[i + 1] != 0x0D) {
        findings.add("the LF" + at + " has no CR after it");
      } else if (!printable_ascii(b) && b != 0x0A && b != 0x0D) {
        findings.add(hex(b) + at);
      }
    }
    EXPECT_TRUE(findings.none());
  }
}

// A stretch of a console text: fixed bytes, one byte repeated (the numeric
// fields and the rule), or free wording of printable characters without
// spaces at its ends.
struct Piece {
  enum class Kind { exact, repeated, wording };
  const char* name;
  // Offset from the start of the text, and size in bytes; the next piece has to start at first +
  // length.
  std::size_t first, length;
  Kind kind;
  // The whole stretch for an exact piece, the single byte to repeat for a repeated one, and empty
  // for wording.
  std::string_view bytes;
};
// Takes the length from the bytes, so the two cannot disagree.
constexpr Piece exact(const char* name, std::size_t first, std::string_view bytes) {
  return {name, first, bytes.size(), Piece::Kind::exact, bytes};
}
// Only the first character of byte is used later, so it must not be empty.
constexpr Piece repeated(const char* name, std::size_t first, std::size_t length, std::string_view byte) {
  return {name, first, length, Piece::Kind::repeated, byte};
}
constexpr Piece wording(const char* name, std::size_t first, std::size_t length) {
  return {name, first, length, Piece::Kind::wording, {}};
}

// Checks a text piece by piece; the pieces must cover it end to end.
void expect_layout(std::span<const std::uint8_t> text, std::span<const Piece> pieces) {
  // End of the previous piece, and so the only offset at which the next one may start.
  std::size_t at = 0;
  for (const Piece& piece : pieces) {
    SCOPED_TRACE(std::string(piece.name) + " at " + std::to_string(piece.first));
    // A fatal failure leaves only this function, not the test that called it; later checks in that
    // test still run.
    ASSERT_EQ(piece.first, at) << "the layout table leaves a gap or overlaps";
    // Must come before subspan, whose behaviour is undefined for a range beyond the end of the
    // text.
    ASSERT_LE(piece.first + piece.length, text.size());
    const auto stretch = text.subspan(piece.first, piece.length);
    std::string seen(stretch.begin(), stretch.end());
    switch (piece.kind) {
      case Piece::Kind::exact: EXPECT_EQ(seen, piece.bytes); break;
      case Piece::Kind::repeated: EXPECT_EQ(seen, std::string(piece.length, piece.bytes[0])); break;
      // The wording itself is free but its extent is not: a non-space at both ends means that the
      // wording fills the piece. front() and back() need a length above zero.
      case Piece::Kind::wording:
        for (std::size_t i = 0; i < seen.size(); ++i)
          EXPECT_TRUE(printable_ascii(stretch[i]) && stretch[i] != '$')
              << hex(stretch[i]) << " at " << piece.first + i << " in '" << seen << "'";
        EXPECT_NE(seen.front(), ' ') << "'" << seen << "' is padded, not " << piece.length << " characters";
        EXPECT_NE(seen.back(), ' ') << "'" << seen << "' is padded, not " << piece.length << " characters";
        break;
    }
    at = piece.first + piece.length;
  }
  // Catches bytes after the last piece, which the loop never looks at.
  EXPECT_EQ(at, text.size()) << "the layout table stops short of the text's end";
}

TEST(ConsoleTextContent, NoVgaMessageHoldsItsTextAndSignature) {
  // Each offset is the sum of the lengths before it: the message starts at 3 and has 38
  // characters, so the space stands at 41 and the signature at 42. A change in one length moves
  // every later offset.
  constexpr Piece kLayout[] = {
      exact("line ends", 0, "\n\r\r"), exact("message", 3, "SORRY! WHY ARE YOU HIDDING YOUR VGA???"),
      exact("space", 41, " "),         wording("signature", 42, 14),
      exact("line end", 56, "\n\r"),   exact("terminator", 58, "$"),
  };
  const auto& message = built_in().NoVgaMessage;
  // Also keeps the fixed iterator offsets 42 and 56 below within the array.
  static_assert(size_of<decltype(IntroContent::NoVgaMessage)> == 59);
  expect_layout(message, kLayout);

  // The signature: a handle, a group and a year, each after a dash.
  const std::string signature(message.begin() + 42, message.begin() + 56);
  SCOPED_TRACE("signature '" + signature + "'");
  // The split starts at index 1 and takes this dash for granted.
  ASSERT_EQ(signature.front(), '-');
  std::vector<std::string> parts;
  // With no further dash, min() turns npos into the string's size, so the last part runs to the
  // end and from passes the size. "-AB-CD-99" gives AB, CD and 99. The <= lets a closing dash
  // yield an empty part, which the check below reports.
  for (std::size_t from = 1; from <= signature.size();) {
    const std::size_t dash = std::min(signature.find('-', from), signature.size());
    parts.push_back(signature.substr(from, dash - from));
    from = dash + 1;
  }
  // Has to stop the test on another count, because parts[2] is read below.
  ASSERT_EQ(parts.size(), 3u) << "handle, group and year";
  for (const std::string& part : parts) EXPECT_FALSE(part.empty()) << "an empty part";
  // npos means that no character other than a digit was found. An empty string would pass this as
  // well, which is why the parts are checked for emptiness first.
  EXPECT_EQ(parts[2].find_first_not_of("0123456789"), std::string::npos) << "the year '" << parts[2] << "'";
}

TEST(ConsoleTextContent, ReportTemplateHoldsItsLabelsFieldsAndCredits) {
  // Labels and line ends must match byte for byte, while the '?' fields are pinned in place and
  // width: four of five characters or fewer labels would shift all that follows. The two credit
  // lines are checked for extent and printable characters, not for their words.
  constexpr Piece kLayout[] = {
      exact("la label", 0, "la"),
      repeated("la field", 2, 5, "?"),
      exact("ip label", 7, " ip"),
      repeated("ip field", 10, 5, "?"),
      exact("re label", 15, " re"),
      repeated("re field", 18, 5, "?"),
      exact("20 label", 23, "  20:"),
      repeated("20 field", 28, 8, "?"),
      exact("21 label", 36, " 21:"),
      repeated("21 field", 40, 8, "?"),
      exact("70 label", 48, " 70:"),
      repeated("70 field", 52, 8, "?"),
      exact("71 label", 60, " 71:"),
      repeated("71 field", 64, 8, "?"),
      exact("line end after the fields", 72, "\n\r"),
      repeated("rule", 74, 72, "-"),
      exact("line end after the rule", 146, "\n\r"),
      wording("first credit line", 148, 58),
      exact("line end after the first credit", 206, "\n\r"),
      wording("second credit line", 208, 23),
      exact("line end after the second credit", 231, "\n\r"),
      exact("terminator", 233, "$"),
  };
  static_assert(size_of<decltype(IntroContent::ReportTemplate)> == 234);
  expect_layout(built_in().ReportTemplate, kLayout);
}

// ------------------------------------------------------------ Self-check

TEST(IntegrityContent, AnyChangedByteInAnyFieldFailsTheSelfCheck) {
  // The baseline: if the untouched content did not pass, a failed verdict further down would prove
  // nothing.
  EXPECT_TRUE(content_is_intact(built_in_content()));

  using Bytes = std::span<std::uint8_t> (*)(IntroContent&);
  struct Field {
    const char* name;
    Bytes bytes;
  };
  // Each entry turns a field of the object it is given into a writable span, so writes through it
  // land in that object. The lambdas capture nothing and can therefore be stored as plain function
  // pointers.
  const Field kFields[] = {
      {"Picture", [](IntroContent& c) { return std::span<std::uint8_t>(c.Picture); }},
      {"FontSheet", [](IntroContent& c) { return std::span<std::uint8_t>(c.FontSheet); }},
      {"GlyphOrder", [](IntroContent& c) { return std::span<std::uint8_t>(c.GlyphOrder); }},
      {"MainScrollText", [](IntroContent& c) { return std::span<std::uint8_t>(c.MainScrollText); }},
      {"MembersScrollText", [](IntroContent& c) { return std::span<std::uint8_t>(c.MembersScrollText); }},
      {"SourcePalette", [](IntroContent& c) { return std::span<std::uint8_t>(c.SourcePalette); }},
      {"BarProfiles", [](IntroContent& c) { return std::span<std::uint8_t>(c.BarProfiles); }},
      {"BarPositionTable", [](IntroContent& c) { return std::span<std::uint8_t>(c.BarPositionTable); }},
      {"RippleTable", [](IntroContent& c) { return std::span<std::uint8_t>(c.RippleTable); }},
      {"LoaderScreenImage", [](IntroContent& c) { return std::span<std::uint8_t>(c.LoaderScreenImage); }},
      {"NoVgaMessage", [](IntroContent& c) { return std::span<std::uint8_t>(c.NoVgaMessage); }},
      {"ReportTemplate", [](IntroContent& c) { return std::span<std::uint8_t>(c.ReportTemplate); }},
      {"IntegrityFailureText", [](IntroContent& c) { return std::span<std::uint8_t>(c.IntegrityFailureText); }},
  };

  // The built-in content is const, so the changes are made in a copy. It lives on the heap because
  // the picture and font sheet alone take 64000 + 15360 = 79360 bytes.
  auto copy = std::make_unique<IntroContent>(built_in_content());
  std::size_t covered = 0;
  for (const Field& field : kFields) covered += field.bytes(*copy).size();
  // The sizes in the table must add up to the whole structure, so a field added to the content
  // without an entry here stops the test.
  ASSERT_EQ(covered, sizeof(IntroContent)) << "a field of the content is missing from this table";
  ASSERT_TRUE(content_is_intact(*copy)) << "a copy of the content is as intact as the original";

  for (const Field& field : kFields) {
    const auto bytes = field.bytes(*copy);
    // Samples the first, middle and last byte of each field, 39 changes over the 13 fields, rather
    // than trying every byte.
    for (const std::size_t at : {std::size_t{0}, bytes.size() / 2, bytes.size() - 1}) {
      SCOPED_TRACE(std::string(field.name) + " byte " + std::to_string(at));
      // Inverting all eight bits changes the byte whatever its value, so the check cannot pass by
      // writing back the same number.
      bytes[at] = static_cast<std::uint8_t>(~bytes[at]);
      EXPECT_FALSE(content_is_intact(*copy)) << "the changed byte went unnoticed";
      // A second inversion restores the byte. Without it the damage would pile up, and later
      // fields would fail the self-check because of an earlier change.
      bytes[at] = static_cast<std::uint8_t>(~bytes[at]);
      EXPECT_TRUE(content_is_intact(*copy)) << "restoring the byte restores the verdict";
    }
  }
}

}  // namespace
}  // namespace unchained
