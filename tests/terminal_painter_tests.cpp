// The painter's bytes: run through a model terminal they must leave the
// screen showing exactly the target, frame after frame; an unchanged frame
// costs nothing and one changed cell costs a move, its colours and glyph.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "frontends/terminal/terminal_painter.h"

namespace unchained::frontends {
namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000AA;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// A terminal as far as the painter drives it: absolute and relative cursor
// moves, carriage return, line feed without a return (raw output), back
// space, 24-bit and indexed colours, UTF-8 glyphs, and the deferred wrap after the
// last column. Anything else it does not know fails the test.
class ModelTerminal {
 public:
  ModelTerminal(int columns, int rows) : columns_(columns), rows_(rows), cells_(columns, rows, {U'?', 1, 2}) {}

  void run(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1B) {
        ASSERT_LT(i + 1, bytes.size());
        ASSERT_EQ(bytes[i + 1], '[') << "only CSI sequences";
        std::size_t end = i + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
        ASSERT_LT(end, bytes.size());
        csi(bytes.substr(i + 2, end - i - 2), bytes[end]);
        i = end + 1;
      } else if (b == '\r') {
        column_ = 0;
        wrap_ = false;
        ++i;
      } else if (b == '\n') {
        ASSERT_LT(row_ + 1, rows_) << "a line feed at the bottom scrolls";
        ++row_;
        wrap_ = false;
        ++i;
      } else if (b == '\b') {
        column_ = std::max(0, column_ - 1);
        wrap_ = false;
        ++i;
      } else {
        char32_t c = b;
        std::size_t length = 1;
        if (b >= 0xF0) {
          c = b & 0x07;
          length = 4;
        } else if (b >= 0xE0) {
          c = b & 0x0F;
          length = 3;
        } else if (b >= 0xC0) {
          c = b & 0x1F;
          length = 2;
        }
        for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        put(c);
        i += length;
      }
    }
  }

  // What the screen looks like, in the painter's one form per look.
  CellGrid looks() const {
    CellGrid g(columns_, rows_);
    for (int r = 0; r < rows_; ++r)
      for (int c = 0; c < columns_; ++c) {
        const TerminalCell& cell = cells_.at(c, r);
        g.at(c, r) = make_cell(cell.glyph, cell.fg, cell.bg);
      }
    return g;
  }

 private:
  void put(char32_t c) {
    if (wrap_) {
      column_ = 0;
      ++row_;
      wrap_ = false;
    }
    ASSERT_LT(row_, rows_) << "written past the bottom";
    cells_.at(column_, row_) = {c, fg_, bg_};
    if (column_ == columns_ - 1) {
      wrap_ = true;
    } else {
      ++column_;
    }
  }

  void csi(const std::string& params, char final) {
    std::vector<int> p;
    int v = -1;
    for (const char ch : params) {
      if (ch == ';') {
        p.push_back(v);
        v = -1;
      } else {
        ASSERT_TRUE(ch >= '0' && ch <= '9') << params;
        v = (v < 0 ? 0 : v * 10) + (ch - '0');
      }
    }
    p.push_back(v);
    auto arg = [&p](std::size_t k, int fallback) { return k < p.size() && p[k] >= 0 ? p[k] : fallback; };
    wrap_ = false;
    switch (final) {
      case 'H':
        row_ = arg(0, 1) - 1;
        column_ = arg(1, 1) - 1;
        break;
      case 'A': row_ = std::max(0, row_ - arg(0, 1)); break;
      case 'B': row_ = std::min(rows_ - 1, row_ + arg(0, 1)); break;
      case 'C': column_ = std::min(columns_ - 1, column_ + arg(0, 1)); break;
      case 'D': column_ = std::max(0, column_ - arg(0, 1)); break;
      case 'G': column_ = arg(0, 1) - 1; break;
      case 'm': sgr(p, params); break;
      default: FAIL() << "unexpected CSI " << params << final;
    }
  }

  // Colours: 38;2;R;G;B and 38;5;N, 30-37 and 90-97, and their backgrounds.
  void sgr(const std::vector<int>& p, const std::string& params) {
    for (std::size_t k = 0; k < p.size();) {
      const int code = p[k];
      if (code == 38 || code == 48) {
        std::uint32_t& colour = code == 38 ? fg_ : bg_;
        ASSERT_LT(k + 1, p.size()) << params;
        if (p[k + 1] == 2) {
          ASSERT_LT(k + 4, p.size()) << params;
          colour = static_cast<std::uint32_t>((p[k + 2] << 16) | (p[k + 3] << 8) | p[k + 4]);
          k += 5;
        } else {
          ASSERT_TRUE(p[k + 1] == 5 && k + 2 < p.size() && p[k + 2] >= 16 && p[k + 2] < 256) << params;
          colour = kIndexedColour | static_cast<std::uint32_t>(p[k + 2]);
          k += 3;
        }
      } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) {
        fg_ = kIndexedColour | static_cast<std::uint32_t>(code % 10 + (code >= 90 ? 8 : 0));
        ++k;
      } else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) {
        bg_ = kIndexedColour | static_cast<std::uint32_t>(code % 10 + (code >= 100 ? 8 : 0));
        ++k;
      } else {
        FAIL() << "unexpected SGR " << params;
      }
    }
  }

  int columns_;
  int rows_;
  CellGrid cells_;
  int row_ = 0;
  int column_ = 0;
  bool wrap_ = false;
  std::uint32_t fg_ = 0x123456;
  std::uint32_t bg_ = 0x654321;
};

TEST(MakeCellTest, CellsThatLookAlikeAreOneCell) {
  EXPECT_EQ(make_cell(U' ', kRed, kBlue), (TerminalCell{U' ', kBlue, kBlue})) << "a space shows its background";
  EXPECT_EQ(make_cell(U'\0', kRed, kBlue), make_cell(U' ', kWhite, kBlue));
  EXPECT_EQ(make_cell(kFullBlock, kRed, kBlue), (TerminalCell{U' ', kRed, kRed}))
      << "a full block shows its foreground";
  EXPECT_EQ(make_cell(kLowerHalfBlock, kRed, kBlue), (TerminalCell{kUpperHalfBlock, kBlue, kRed}));
  EXPECT_EQ(make_cell(kUpperHalfBlock, kRed, kRed), (TerminalCell{U' ', kRed, kRed}));
  EXPECT_EQ(make_cell(U'A', kWhite, kWhite), (TerminalCell{U' ', kWhite, kWhite})) << "a glyph in its own background";
  EXPECT_EQ(make_cell(U'A', kWhite, kBlue), (TerminalCell{U'A', kWhite, kBlue}));
}

TEST(TerminalPainterTest, AnUnchangedFrameCostsNothing) {
  CellGrid grid(4, 2, half_blocks(kRed, kBlue));
  TerminalPainter painter;
  std::string out;
  painter.paint(grid, out);
  EXPECT_FALSE(out.empty());
  out.clear();
  painter.paint(grid, out);
  EXPECT_EQ(out, "");
}

TEST(TerminalPainterTest, OneChangedCellCostsItsMoveItsNewColourAndItsGlyph) {
  CellGrid grid(4, 2, make_cell(U' ', kBlack, kBlack));
  TerminalPainter painter;
  std::string out;
  painter.paint(grid, out);
  // After the last column the cursor is taken as lost: each row starts absolutely.
  EXPECT_EQ(out, "\x1b[H\x1b[48;2;0;0;0m    \x1b[2H    ") << "all of it once";

  // Red over black: the black background is in force, so only the
  // foreground is set. The cursor rests after the last column, where
  // nothing is assumed, so the move is absolute.
  grid.at(2, 1) = half_blocks(kRed, kBlack);
  out.clear();
  painter.paint(grid, out);
  EXPECT_EQ(out, "\x1b[2;3H\x1b[38;2;255;0;0m\u2580");

  // The same colours upside down need no colour at all: the lower half block.
  grid.at(2, 1) = half_blocks(kBlack, kRed);
  out.clear();
  painter.paint(grid, out);
  EXPECT_EQ(out, "\b\u2584") << "one step back from after the cell";

  // A cell all in the foreground in force is a full block, not a new background.
  grid.at(3, 1) = make_cell(U' ', kRed, kRed);
  out.clear();
  painter.paint(grid, out);
  EXPECT_EQ(out, "\u2588");
}

TEST(TerminalPainterTest, MovesAreTheShortestThatGetThere) {
  CellGrid grid(40, 5, make_cell(U' ', kBlack, kBlack));
  TerminalPainter painter;
  std::string out;
  painter.paint(grid, out);

  // Far along the row: a relative move; one cell along: the cell written
  // again is as short as a move and a space shorter.
  grid.at(0, 2) = make_cell(U'x', kWhite, kBlack);
  grid.at(20, 2) = make_cell(U'y', kWhite, kBlack);
  grid.at(22, 2) = make_cell(U'z', kWhite, kBlack);
  out.clear();
  painter.paint(grid, out);
  EXPECT_EQ(out, "\x1b[3H\x1b[38;2;255;255;255mx\x1b[19Cy z");

  // Back along the row: to the column; then the next row's start: a line
  // feed and a return.
  grid.at(0, 3) = make_cell(U'a', kWhite, kBlack);
  grid.at(1, 2) = make_cell(U'b', kWhite, kBlack);
  out.clear();
  painter.paint(grid, out);
  EXPECT_EQ(out, "\x1b[2Gb\n\ra") << "in screen order";
}

TEST(TerminalPainterTest, ForgettingPaintsEveryCellAgain) {
  CellGrid grid(3, 2, half_blocks(kRed, kBlue));
  TerminalPainter painter;
  std::string first;
  painter.paint(grid, first);
  painter.forget();
  std::string again;
  painter.paint(grid, again);
  EXPECT_EQ(again, first);
}

TEST(TerminalPainterTest, IndexedColoursAreWrittenByTheirNumbers) {
  struct Case {
    unsigned fg;
    unsigned bg;
    const char* sgr;
  };
  for (const Case& c :
       {Case{1, 4, "31;44"}, Case{9, 12, "91;104"}, Case{196, 16, "38;5;196;48;5;16"}, Case{255, 7, "38;5;255;47"}}) {
    CellGrid grid(1, 1, make_cell(U'x', kIndexedColour | c.fg, kIndexedColour | c.bg));
    TerminalPainter painter;
    std::string out;
    painter.paint(grid, out);
    EXPECT_EQ(out, "\x1b[H\x1b[" + std::string(c.sgr) + "mx") << c.fg << " on " << c.bg;
  }
}

// Random frames of few colours and glyphs, so that colours are reused and
// runs form; whatever the painter writes must make the model show each.
TEST(TerminalPainterTest, TheModelTerminalShowsEveryFrameExactly) {
  constexpr int kColumns = 13;
  constexpr int kRows = 7;
  const std::uint32_t colours[] = {
      kBlack, kRed, kBlue, kWhite, kIndexedColour | 3, kIndexedColour | 12, kIndexedColour | 17, kIndexedColour | 231};
  const char32_t glyphs[] = {U' ', kUpperHalfBlock, kLowerHalfBlock, kFullBlock, U'A', U'\u263A', U'\u2500'};
  std::mt19937 random(1994);
  auto pick = [&random](auto& table) { return table[random() % std::size(table)]; };

  CellGrid grid(kColumns, kRows);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) grid.at(c, r) = make_cell(pick(glyphs), pick(colours), pick(colours));
  ModelTerminal terminal(kColumns, kRows);
  TerminalPainter painter;
  for (int frame = 0; frame < 300; ++frame) {
    const int changes = static_cast<int>(random() % 25);
    for (int k = 0; k < changes; ++k) {
      grid.at(static_cast<int>(random() % kColumns), static_cast<int>(random() % kRows)) =
          make_cell(pick(glyphs), pick(colours), pick(colours));
    }
    if (frame % 97 == 50) painter.forget();
    std::string out;
    painter.paint(grid, out);
    terminal.run(out);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_EQ(terminal.looks(), grid) << "frame " << frame;
  }
}

}  // namespace
}  // namespace unchained::frontends
