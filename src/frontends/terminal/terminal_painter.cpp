#include "frontends/terminal/terminal_painter.h"

#include <algorithm>
#include <array>
#include <limits>

#include "frontends/common/utf8.h"

namespace unchained::frontends {

namespace {

constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max() / 4;

std::size_t digits(unsigned v) {
  std::size_t n = 1;
  while (v >= 10) {
    v /= 10;
    ++n;
  }
  return n;
}

void put_number(unsigned v, std::string& out) {
  char buffer[12];
  std::size_t n = 0;
  do {
    buffer[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (n > 0) out.push_back(buffer[--n]);
}

// Decimal 0-255, looked up: colours are most of what is written.
struct Decimal {
  char text[3];
  std::uint8_t length;
};
constexpr std::array<Decimal, 256> make_decimals() {
  std::array<Decimal, 256> t{};
  for (unsigned v = 0; v < 256; ++v) {
    if (v >= 100) {
      t[v] = {{static_cast<char>('0' + v / 100), static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)},
              3};
    } else if (v >= 10) {
      t[v] = {{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10), 0}, 2};
    } else {
      t[v] = {{static_cast<char>('0' + v), 0, 0}, 1};
    }
  }
  return t;
}
constexpr std::array<Decimal, 256> kDecimals = make_decimals();

unsigned red(std::uint32_t rgb) { return (rgb >> 16) & 0xFF; }
unsigned green(std::uint32_t rgb) { return (rgb >> 8) & 0xFF; }
unsigned blue(std::uint32_t rgb) { return rgb & 0xFF; }

// A foreground colour: "38;2;R;G;B", "38;5;N", "3N" or "9N"; a
// background: the same with 48, 4 and 10.
std::size_t colour_length(bool foreground, std::uint32_t colour) {
  if (!is_indexed(colour)) {
    return 7u + kDecimals[red(colour)].length + kDecimals[green(colour)].length + kDecimals[blue(colour)].length;
  }
  const unsigned n = colour_index(colour);
  if (n < 8) return 2;
  if (n < 16) return foreground ? 2 : 3;
  return 5u + kDecimals[n].length;
}

char* put_decimal(char* at, unsigned v) {
  const Decimal& d = kDecimals[v];
  for (std::uint8_t i = 0; i < d.length; ++i) *at++ = d.text[i];
  return at;
}

char* put_colour(char* at, bool foreground, std::uint32_t colour) {
  const unsigned n = colour_index(colour);
  if (is_indexed(colour) && n < 16) {
    if (n < 8) {
      *at++ = foreground ? '3' : '4';
    } else if (foreground) {
      *at++ = '9';
    } else {
      *at++ = '1';
      *at++ = '0';
    }
    *at++ = static_cast<char>('0' + n % 8);
    return at;
  }
  *at++ = foreground ? '3' : '4';
  *at++ = '8';
  *at++ = ';';
  if (is_indexed(colour)) {
    *at++ = '5';
    *at++ = ';';
    return put_decimal(at, n);
  }
  *at++ = '2';
  for (const unsigned v : {red(colour), green(colour), blue(colour)}) {
    *at++ = ';';
    at = put_decimal(at, v);
  }
  return at;
}

// CSI n X, with n left out where it is 1.
std::size_t csi_count_length(int n) { return n == 1 ? 3 : 3 + digits(static_cast<unsigned>(n)); }
void put_csi_count(int n, char final, std::string& out) {
  out += "\x1b[";
  if (n != 1) put_number(static_cast<unsigned>(n), out);
  out.push_back(final);
}

// Absolute: CSI row;column H, shortened where row or column is 1.
std::size_t jump_length(int row, int column) {
  return 3 + (row > 0 || column > 0 ? digits(static_cast<unsigned>(row + 1)) : 0) +
         (column > 0 ? 1 + digits(static_cast<unsigned>(column + 1)) : 0);
}

// The ways down or up a column the cursor can go, and their cost in bytes.
enum class Down : std::uint8_t { none, line_feeds, down, up };
struct DownStep {
  Down way;
  std::size_t cost;
};

DownStep cheapest_down(int rows_down) {
  if (rows_down > 0) {
    const auto feeds = static_cast<std::size_t>(rows_down);  // raw output: a line feed keeps the column
    const std::size_t down = csi_count_length(rows_down);
    return feeds <= down ? DownStep{Down::line_feeds, feeds} : DownStep{Down::down, down};
  }
  if (rows_down < 0) return {Down::up, csi_count_length(-rows_down)};
  return {Down::none, 0};
}

void move_down(Down way, int rows_down, std::string& out) {
  switch (way) {
    case Down::none: break;
    case Down::line_feeds: out.append(static_cast<std::size_t>(rows_down), '\n'); break;
    case Down::down: put_csi_count(rows_down, 'B', out); break;
    case Down::up: put_csi_count(-rows_down, 'A', out); break;
  }
}

}  // namespace

TerminalCell make_cell(char32_t glyph, std::uint32_t fg, std::uint32_t bg) {
  switch (glyph) {
    case 0:
    case kSpaceGlyph:
    case U'\u00A0': return {kSpaceGlyph, bg, bg};
    case kFullBlock: return {kSpaceGlyph, fg, fg};
    case kUpperHalfBlock: return half_blocks(fg, bg);
    case kLowerHalfBlock: return half_blocks(bg, fg);
    default: break;
  }
  if (fg == bg) return {kSpaceGlyph, bg, bg};
  return {glyph, fg, bg};
}

CellGrid::CellGrid(int columns, int rows, TerminalCell fill)
    : columns_(std::max(columns, 0)),
      rows_(std::max(rows, 0)),
      cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), fill) {}

void CellGrid::fill(TerminalCell cell) { std::fill(cells_.begin(), cells_.end(), cell); }

void TerminalPainter::forget() {
  known_ = false;
  row_ = column_ = -1;
  fg_ = bg_ = Colour{};
}

std::size_t TerminalPainter::cell_cost_without_colours(const TerminalCell& cell) const {
  if (cell.glyph == kSpaceGlyph) {
    if (bg_.is(cell.bg)) return 1;
    if (fg_.is(cell.bg)) return utf8_length(kFullBlock);
    return kNever;
  }
  if (fg_.is(cell.fg) && bg_.is(cell.bg)) return utf8_length(cell.glyph);
  if (cell.glyph == kUpperHalfBlock && fg_.is(cell.bg) && bg_.is(cell.fg)) return utf8_length(kLowerHalfBlock);
  return kNever;
}

struct TerminalPainter::Way {
  char32_t glyph;
  bool needs_fg;
  std::uint32_t fg;
  bool needs_bg;
  std::uint32_t bg;
};

void TerminalPainter::write_cell(const TerminalCell& cell, int columns, std::string& out) {
  const Way way = cheapest_way(cell);
  set_colours(way, out);
  append_utf8(way.glyph, out);
  ++column_;
  // After the last column the cursor waits to wrap; terminals have
  // disagreed on where it is then, so nothing is assumed.
  if (column_ >= columns) row_ = column_ = -1;
}

TerminalPainter::Way TerminalPainter::cheapest_way(const TerminalCell& cell) const {
  // The ways this cell can be written; the cheapest with the colours in
  // force wins, the first of those that cost the same.
  Way ways[2];
  int count = 1;
  if (cell.glyph == kSpaceGlyph) {
    ways[0] = {kSpaceGlyph, false, 0, true, cell.bg};
    ways[1] = {kFullBlock, true, cell.bg, false, 0};
    count = 2;
  } else if (cell.glyph == kUpperHalfBlock) {
    ways[0] = {kUpperHalfBlock, true, cell.fg, true, cell.bg};
    ways[1] = {kLowerHalfBlock, true, cell.bg, true, cell.fg};
    count = 2;
  } else {
    ways[0] = {cell.glyph, true, cell.fg, true, cell.bg};
  }
  const Way* best = nullptr;
  std::size_t best_cost = kNever;
  for (int i = 0; i < count; ++i) {
    const Way& w = ways[i];
    const bool set_fg = w.needs_fg && !fg_.is(w.fg);
    const bool set_bg = w.needs_bg && !bg_.is(w.bg);
    std::size_t cost = utf8_length(w.glyph);
    if (set_fg || set_bg)
      cost += 3 + (set_fg ? colour_length(true, w.fg) : 0) + (set_bg ? colour_length(false, w.bg) : 0) +
              (set_fg && set_bg ? 1 : 0);
    if (cost < best_cost) {
      best_cost = cost;
      best = &w;
    }
  }
  return *best;
}

// One SGR sequence for the colours `way` needs and the terminal has not.
void TerminalPainter::set_colours(const Way& way, std::string& out) {
  const bool set_fg = way.needs_fg && !fg_.is(way.fg);
  const bool set_bg = way.needs_bg && !bg_.is(way.bg);
  if (!set_fg && !set_bg) return;
  char sgr[48];
  char* at = sgr;
  *at++ = '\x1b';
  *at++ = '[';
  if (set_fg) at = put_colour(at, true, way.fg);
  if (set_fg && set_bg) *at++ = ';';
  if (set_bg) at = put_colour(at, false, way.bg);
  *at++ = 'm';
  out.append(sgr, static_cast<std::size_t>(at - sgr));
  if (set_fg) fg_ = {true, way.fg};
  if (set_bg) bg_ = {true, way.bg};
}

enum class TerminalPainter::Across : std::uint8_t {
  none,
  carriage_return,
  forward,
  back_spaces,
  back,
  to_column,
  return_forward,
  bridge,  // the cells on the way written again
};

void TerminalPainter::move_to(const CellGrid& target, int row, int column, std::string& out) {
  if (row_ == row && column_ == column) return;
  // Where the cursor is not known, only an absolute move goes.
  if (row_ < 0) {
    jump_to(row, column, out);
    return;
  }
  const int rows_down = row - row_;
  const DownStep down = cheapest_down(rows_down);
  const AcrossStep across = cheapest_across(target, row, column);
  if (jump_length(row, column) <= down.cost + across.cost) {
    jump_to(row, column, out);
    return;
  }
  move_down(down.way, rows_down, out);
  row_ = row;
  move_across(across.way, target, row, column, out);
}

void TerminalPainter::jump_to(int row, int column, std::string& out) {
  out += "\x1b[";
  if (row > 0 || column > 0) put_number(static_cast<unsigned>(row + 1), out);
  if (column > 0) {
    out.push_back(';');
    put_number(static_cast<unsigned>(column + 1), out);
  }
  out.push_back('H');
  row_ = row;
  column_ = column;
}

TerminalPainter::AcrossStep TerminalPainter::cheapest_across(const CellGrid& target, int row, int column) const {
  // Of ways that cost the same, the first considered.
  AcrossStep best{Across::none, kNever};
  auto consider = [&best](std::size_t cost, Across way) {
    if (cost < best.cost) best = {way, cost};
  };
  if (column_ >= 0) {
    const int dc = column - column_;
    if (dc == 0) {
      consider(0, Across::none);
    } else if (dc > 0) {
      consider(csi_count_length(dc), Across::forward);
      if (row == row_) consider(bridge_cost(target, row, column, best.cost), Across::bridge);
    } else {
      consider(static_cast<std::size_t>(-dc), Across::back_spaces);
      consider(csi_count_length(-dc), Across::back);
    }
  }
  if (column == 0) consider(1, Across::carriage_return);
  consider(column == 0 ? 3 : 3 + digits(static_cast<unsigned>(column + 1)), Across::to_column);
  if (column > 0) consider(1 + csi_count_length(column), Across::return_forward);
  return best;
}

// Writing the unchanged cells up to `column` again, where that is shorter
// than a move; counted no further than `limit`.
std::size_t TerminalPainter::bridge_cost(const CellGrid& target, int row, int column, std::size_t limit) const {
  std::size_t cost = 0;
  for (int c = column_; c < column && cost < limit; ++c) cost += cell_cost_without_colours(target.at(c, row));
  return cost;
}

void TerminalPainter::move_across(Across way, const CellGrid& target, int row, int column, std::string& out) {
  switch (way) {
    case Across::none: break;
    case Across::carriage_return: out.push_back('\r'); break;
    case Across::forward: put_csi_count(column - column_, 'C', out); break;
    case Across::back_spaces: out.append(static_cast<std::size_t>(column_ - column), '\b'); break;
    case Across::back: put_csi_count(column_ - column, 'D', out); break;
    case Across::to_column:
      out += "\x1b[";
      if (column > 0) put_number(static_cast<unsigned>(column + 1), out);
      out.push_back('G');
      break;
    case Across::return_forward:
      out.push_back('\r');
      put_csi_count(column, 'C', out);
      break;
    case Across::bridge:
      while (column_ < column) write_cell(target.at(column_, row), target.columns(), out);
      break;
  }
  column_ = column;
}

void TerminalPainter::paint(const CellGrid& target, std::string& out) {
  const bool whole = !known_ || shown_.columns() != target.columns() || shown_.rows() != target.rows();
  for (int row = 0; row < target.rows(); ++row) {
    for (int column = 0; column < target.columns(); ++column) {
      const TerminalCell& cell = target.at(column, row);
      if (!whole && shown_.at(column, row) == cell) continue;
      move_to(target, row, column, out);
      write_cell(cell, target.columns(), out);
    }
  }
  shown_ = target;
  known_ = true;
}

}  // namespace unchained::frontends
