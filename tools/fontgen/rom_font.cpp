/*
 * Builds a 256-cell font from a recipe of statements. The file is read into lines with comments
 * removed, then a reader walks them in order: the height has to be set first, after which cells
 * are filled by copying glyphs from loaded console fonts or from rows drawn in the recipe. Both
 * ways end in the same placing step, which refuses a cell that is already filled, and a final pass
 * refuses cells left empty. Faults are thrown as SourceError, naming the recipe and, where one
 * statement is to blame, its line.
 */
#include "rom_font.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace fontgen {
namespace {

struct Line {
  int number = 0;
  std::string text;                // without the comment
  std::vector<std::string> words;
};

// A comment is a '#' standing alone as a word's start: at the line's start
// or after a blank, with a blank or the line's end after it. Bitmap rows
// such as "#......#" are never comments.
std::size_t comment_start(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool starts_word = i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t';
    const bool stands_alone = i + 1 == text.size() || text[i + 1] == ' ' || text[i + 1] == '\t';
    if (text[i] == '#' && starts_word && stands_alone) return i;
  }
  return text.size();
}

std::vector<Line> read_lines(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw SourceError("cannot read " + path.string());
  std::vector<Line> lines;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // Cut before splitting, so neither text nor words hold the comment; with no comment the
    // position is the end and nothing is erased.
    text.erase(comment_start(text));
    Line line{number, text, {}};
    std::istringstream words(text);
    for (std::string word; words >> word;) line.words.push_back(word);
    lines.push_back(std::move(line));
  }
  return lines;
}

std::optional<unsigned> hex_byte(const std::string& text) {
  // Exactly two digits keeps the value in 0..255, so it can index the 256 cells directly: B3 gives
  // 11 * 16 + 3 = 179.
  if (text.size() != 2) return std::nullopt;
  unsigned value = 0;
  for (const char c : text) {
    value *= 16;
    if (c >= '0' && c <= '9') value += static_cast<unsigned>(c - '0');
    else if (c >= 'A' && c <= 'F') value += static_cast<unsigned>(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f') value += static_cast<unsigned>(c - 'a' + 10);
    else return std::nullopt;
  }
  return value;
}

// One source glyph and the cell it goes to.
struct Move {
  unsigned from;
  unsigned to;
};

// Reads one recipe, gathering the result in font_. An empty glyph vector marks a cell not yet
// given, which differs from a blank glyph of zero bytes.
class RecipeReader {
 public:
  RecipeReader(const std::filesystem::path& path, const FontLoader& load) : path_(path), load_(load) {}

  RomFont run() {
    const std::vector<Line> lines = read_lines(path_);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const Line& line = lines[i];
      if (line.words.empty()) continue;
      const std::string& verb = line.words[0];
      if (verb == "lines") {
        read_height(line);
      } else if (verb == "take") {
        take(line);
      } else if (verb == "glyph") {
        // draw returns the index of its last bitmap row, and the loop's increment moves on: with
        // 16 lines, a glyph statement at index 10 returns 26 and reading resumes at 27.
        i = draw(lines, i);
      } else {
        fail(line, "unknown statement '" + verb + "' (lines, take or glyph)");
      }
    }
    for (unsigned code = 0; code < 256; ++code) {
      if (font_.glyphs[code].empty()) {
        throw SourceError(path_.string() + ": cell " + cell_name(code) + " is given by no statement");
      }
    }
    return font_;
  }

 private:
  static std::string cell_name(unsigned code) {
    char text[8];
    std::snprintf(text, sizeof text, "%02Xh", code);
    return text;
  }

  [[noreturn]] void fail(const Line& line, const std::string& message) const {
    throw SourceError(path_.string() + ":" + std::to_string(line.number) + ": " + message);
  }

  unsigned code_at(const Line& line, const std::string& word) const {
    const auto code = hex_byte(word);
    // fail does not return, so the code is known to be present below.
    if (!code) fail(line, "'" + word + "' is not a two-digit hex code");
    return *code;
  }

  void need_height(const Line& line) const {
    if (font_.lines == 0) fail(line, "'lines N' must come first");
  }

  void read_height(const Line& line) {
    if (font_.lines != 0) fail(line, "the height is given twice");
    if (line.words.size() != 2) fail(line, "expected 'lines N'");
    // atoi yields 0 for a word that is not a number, which the range check refuses.
    const int lines = std::atoi(line.words[1].c_str());
    if (lines < 1 || lines > 32) fail(line, "a character is 1 to 32 lines high");
    font_.lines = static_cast<unsigned>(lines);
  }

  void place(const Line& line, unsigned code, std::vector<std::uint8_t> glyph, const std::string& origin) {
    if (!font_.glyphs[code].empty()) fail(line, "cell " + cell_name(code) + " is already given");
    font_.glyphs[code] = std::move(glyph);
    font_.origin[code] = origin;
  }

  // take FONT CODES... [up N]: a code is XX, XX-YY, or XX>YY (glyph XX into cell YY).
  void take(const Line& line) {
    need_height(line);
    if (line.words.size() < 3) fail(line, "expected 'take FONT CODES... [up N]'");
    std::vector<std::string> codes(line.words.begin() + 2, line.words.end());
    unsigned up = 0;
    // The option is recognised by its place, second from the end, and removed before the rest are
    // read as codes.
    if (codes.size() >= 2 && codes[codes.size() - 2] == "up") {
      const int n = std::atoi(codes.back().c_str());
      if (n < 1 || static_cast<unsigned>(n) >= font_.lines) fail(line, "'up' takes 1 to lines - 1");
      up = static_cast<unsigned>(n);
      codes.resize(codes.size() - 2);
    }
    std::vector<Move> moves;
    for (const std::string& word : codes) {
      if (const auto dash = word.find('-'); dash != std::string::npos) {
        const unsigned first = code_at(line, word.substr(0, dash));
        const unsigned last = code_at(line, word.substr(dash + 1));
        if (last < first) fail(line, "range '" + word + "' runs backwards");
        // The end is included: 41-43 becomes three moves, with source and cell the same.
        for (unsigned c = first; c <= last; ++c) moves.push_back({c, c});
      } else if (const auto arrow = word.find('>'); arrow != std::string::npos) {
        moves.push_back({code_at(line, word.substr(0, arrow)), code_at(line, word.substr(arrow + 1))});
      } else {
        const unsigned c = code_at(line, word);
        moves.push_back({c, c});
      }
    }
    const std::string& name = line.words[1];
    const PsfFont& source = font_named(line, name);
    for (const Move& move : moves) {
      // Codes reach at most FFh, so in a font of 512 glyphs the upper half cannot be taken.
      if (move.from >= source.glyphs.size()) fail(line, name + " has no glyph " + cell_name(move.from));
      // A copy, because the loaded font is kept and the glyph may be taken again for another cell.
      std::vector<std::uint8_t> glyph = source.glyphs[move.from];
      for (unsigned l = 0; l < up; ++l) {
        if (glyph[l] != 0) fail(line, name + " glyph " + cell_name(move.from) + " is lit on line " +
                                          std::to_string(l) + ", which 'up " + std::to_string(up) + "' would cut off");
      }
      // Moving up by 2 makes row 2 the new row 0; the resize then adds two blank rows at the
      // bottom to restore the height.
      glyph.erase(glyph.begin(), glyph.begin() + up);
      glyph.resize(font_.lines, 0);
      place(line, move.to, std::move(glyph), name);
    }
  }

  const PsfFont& font_named(const Line& line, const std::string& name) {
    // A font is loaded once per recipe however many statements name it, and map references stay
    // valid when more are added.
    auto found = sources_.find(name);
    if (found == sources_.end()) {
      try {
        found = sources_.emplace(name, load_(name)).first;
      } catch (const SourceError& e) {
        // Rethrown with the recipe's line in front, so the message shows which statement asked for
        // the font.
        fail(line, e.what());
      }
    }
    if (found->second.lines != font_.lines) {
      fail(line, name + " is " + std::to_string(found->second.lines) + " lines high, this font " +
                     std::to_string(font_.lines));
    }
    return found->second;
  }

  // glyph XX, then one row of 8 '.' or '#' a line; returns the last line used.
  std::size_t draw(const std::vector<Line>& lines, std::size_t at) {
    const Line& head = lines[at];
    need_height(head);
    if (head.words.size() != 2) fail(head, "expected 'glyph XX'");
    const unsigned code = code_at(head, head.words[1]);
    std::vector<std::uint8_t> glyph;
    for (unsigned row = 0; row < font_.lines; ++row) {
      if (at + 1 + row >= lines.size()) fail(head, "the file ends inside the glyph");
      const Line& line = lines[at + 1 + row];
      // Rows must follow without gaps: a blank line or one with several words becomes an empty
      // string and fails the test below.
      const std::string bits = line.words.size() == 1 ? line.words[0] : std::string();
      if (bits.size() != 8 || bits.find_first_not_of(".#") != std::string::npos) {
        fail(line, "expected a row of 8 '.' and '#' (row " + std::to_string(row) + " of glyph " + cell_name(code) + ")");
      }
      std::uint8_t value = 0;
      // The first dot ends up in bit 7: #......# gives 81h and .##..... gives 60h.
      for (const char dot : bits) value = static_cast<std::uint8_t>(value << 1 | (dot == '#'));
      glyph.push_back(value);
    }
    place(head, code, std::move(glyph), "drawn");
    return at + font_.lines;
  }

  std::filesystem::path path_;
  // Held by reference, so the loader has to outlive the reader.
  const FontLoader& load_;
  RomFont font_;
  std::map<std::string, PsfFont> sources_;
};

}  // namespace

RomFont build_rom_font(const std::filesystem::path& recipe, const FontLoader& load) {
  return RecipeReader(recipe, load).run();
}

}  // namespace fontgen
