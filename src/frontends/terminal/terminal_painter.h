#pragma once
// Terminal cells and the bytes that change them. The painter remembers what
// it has sent, so each frame costs only the cells that changed, written
// with the fewest bytes it knows: unchanged runs skipped with the shortest
// cursor move (or written again where that is shorter), colours set only
// when they differ from those in force, and a cell that looks the same two
// ways (a space or a full block, the upper or the lower half block) written
// the way the colours in force make cheaper.

#include <cstdint>
#include <string>
#include <vector>

namespace unchained::frontends {

inline constexpr char32_t kSpaceGlyph = U' ';
inline constexpr char32_t kUpperHalfBlock = U'\u2580';
inline constexpr char32_t kLowerHalfBlock = U'\u2584';
inline constexpr char32_t kFullBlock = U'\u2588';

// A colour in a cell: 0x00RRGGBB, or one of the terminal's indexed colours,
// kIndexedColour | n, written as SGR 30-37 and 90-97 (40-47, 100-107) for
// n < 16 and as 38;5;n (48;5;n) for the rest.
inline constexpr std::uint32_t kIndexedColour = 0x01000000;
inline constexpr bool is_indexed(std::uint32_t colour) { return (colour & kIndexedColour) != 0; }
inline constexpr unsigned colour_index(std::uint32_t colour) { return colour & 0xFF; }

// One terminal cell: a character in a foreground on a background. Cells
// are kept in one form for each look (see make_cell), so that cells that
// look alike compare equal.
struct TerminalCell {
  char32_t glyph = kSpaceGlyph;
  std::uint32_t fg = 0;
  std::uint32_t bg = 0;
  friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

// A cell showing `glyph`: one in a single colour becomes a space in it, a
// lower half block becomes the upper one with the colours swapped.
TerminalCell make_cell(char32_t glyph, std::uint32_t fg, std::uint32_t bg);
// Two picture pixels in one cell, the top over the bottom.
inline TerminalCell half_blocks(std::uint32_t top, std::uint32_t bottom) {
  return top == bottom ? TerminalCell{kSpaceGlyph, bottom, bottom} : TerminalCell{kUpperHalfBlock, top, bottom};
}

class CellGrid {
 public:
  CellGrid() = default;
  CellGrid(int columns, int rows, TerminalCell fill = {});

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  TerminalCell& at(int column, int row) { return cells_[index(column, row)]; }
  const TerminalCell& at(int column, int row) const { return cells_[index(column, row)]; }
  void fill(TerminalCell cell);
  friend bool operator==(const CellGrid&, const CellGrid&) = default;

 private:
  std::size_t index(int column, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column);
  }
  int columns_ = 0;
  int rows_ = 0;
  std::vector<TerminalCell> cells_;
};

class TerminalPainter {
 public:
  // What the terminal shows is unknown (at the start, after a resize or a
  // stop): the next paint writes every cell.
  void forget();
  // Something else moved the cursor: the next paint starts with an
  // absolute move.
  void cursor_moved() { row_ = column_ = -1; }

  // Appends to `out` the bytes that make the terminal show `target`, and
  // takes `target` as shown. Nothing is appended if nothing changed.
  void paint(const CellGrid& target, std::string& out);

 private:
  struct Colour {
    bool known = false;
    std::uint32_t rgb = 0;
    bool is(std::uint32_t v) const { return known && rgb == v; }
  };
  // The ways along a row the cursor can go (defined with the painter).
  enum class Across : std::uint8_t;
  struct AcrossStep {
    Across way;
    std::size_t cost;  // in bytes
  };

  void move_to(const CellGrid& target, int row, int column, std::string& out);
  void jump_to(int row, int column, std::string& out);
  AcrossStep cheapest_across(const CellGrid& target, int row, int column) const;
  std::size_t bridge_cost(const CellGrid& target, int row, int column, std::size_t limit) const;
  void move_across(Across way, const CellGrid& target, int row, int column, std::string& out);
  // One way of writing a cell: a glyph, with the colours it needs.
  struct Way;
  void write_cell(const TerminalCell& cell, int columns, std::string& out);
  Way cheapest_way(const TerminalCell& cell) const;
  void set_colours(const Way& way, std::string& out);
  std::size_t cell_cost_without_colours(const TerminalCell& cell) const;

  CellGrid shown_;
  bool known_ = false;
  // Where the bytes sent leave the cursor; column -1 after the last
  // column, where terminals differ on what a relative move does.
  int row_ = -1;
  int column_ = -1;
  Colour fg_;
  Colour bg_;
};

}  // namespace unchained::frontends
