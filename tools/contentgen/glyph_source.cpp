/*
 * Parses the font's text source into shading settings and one shape per character. Statements
 * before the first bracketed header set the style, the default pen or shared definitions; after
 * it, each statement that is not a header is drawn into the current glyph. One PenDrawing serves
 * the whole file, so the order of the statements matters.
 */
#include "glyph_source.h"

#include <algorithm>
#include <cmath>

#include "content/show_tables.h"
#include "pen_drawing.h"
#include "source_text.h"

namespace contentgen {

namespace {

// The double quotation mark is stored as F8h, the byte the old code page
// put where the font keeps it.
std::uint8_t byte_for(char c) { return c == '"' ? std::uint8_t{0xF8} : static_cast<std::uint8_t>(c); }

// Code 0 is refused before the search, even if the table contains it.
bool in_glyph_order(std::uint8_t code) {
  const auto& order = unchained::content::GlyphOrder;
  return code != 0 && std::find(order.begin(), order.end(), code) != order.end();
}

bool apply_style(const SourceLine& line, FontStyle& style) {
  const std::string& key = line.words[0];
  if (key == "bevel") {
    style.bevel = line.number_at(1);
  } else if (key == "light") {
    const double x = line.number_at(1), y = line.number_at(2), length = std::hypot(x, y);
    if (length <= 0.0) line.fail("the light needs a direction");
    style.light = {x / length, y / length};
  } else if (key == "face") {
    // The key and at least two pairs make five words or more, and an odd count: 'face 0 3 1 7'
    // passes.
    if (line.words.size() < 5 || line.words.size() % 2 == 0) line.fail("'face' takes pairs of height and tone");
    style.face.clear();
    for (std::size_t i = 1; i < line.words.size(); i += 2) {
      const double h = line.number_at(i);
      if (!style.face.empty() && h < style.face.back().first) line.fail("face heights must rise");
      style.face.emplace_back(h, line.number_at(i + 1));
    }
  } else if (key == "depth") {
    style.depth = {line.number_at(1), line.number_at(2)};
    style.side = line.number_at(3);
    if (style.depth.x < 0.0 || style.depth.y < 0.0 || style.depth.x > 3.0 || style.depth.y > 3.0)
      line.fail("the depth is 0 to 3 pixels right and down");
  } else if (key == "bevels") {
    style.lit = line.number_at(1);
    style.dark = line.number_at(2);
  } else if (key == "edge") {
    style.edge = line.number_at(1);
  } else if (key == "coverage") {
    style.coverage = line.number_at(1);
  } else {
    return false;
  }
  return true;
}

}  // namespace

FontSource read_font_source(const std::filesystem::path& path) {
  FontSource font;
  PenDrawing drawing(1.8);
  Shape* current = nullptr;
  for (const SourceLine& line : read_statements(path)) {
    const std::string& first = line.words[0];
    if (first.size() == 3 && first.front() == '[' && first.back() == ']') {
      const std::uint8_t code = byte_for(first[1]);
      if (first[1] == ' ' || !in_glyph_order(code)) line.fail("the font has no cell for '" + first.substr(1, 1) + "'");
      if (font.glyphs.count(code) != 0) line.fail("'" + first.substr(1, 1) + "' is drawn twice");
      // Indexing creates the empty glyph, which the duplicate check above will then find. A
      // std::map keeps its elements in place, so the pointer stays valid as more glyphs are added.
      current = &font.glyphs[code];
      drawing.reset_pen();
      continue;
    }
    if (current == nullptr) {
      if (first == "pen") {
        drawing.set_default_pen(line.number_at(1));
        continue;
      }
      if (apply_style(line, font.style)) continue;
      // No glyph is open yet, so 'let' gets a throwaway shape; what counts is its effect on the
      // shared drawing.
      Shape unused;
      if (first == "let" && drawing.apply(line, unused)) continue;
      // This relies on line.fail not returning, as current is still null and is dereferenced
      // below.
      line.fail("unknown setting '" + first + "' (glyphs start with a header such as [A])");
    }
    if (!drawing.apply(line, *current)) line.fail("unknown drawing command '" + first + "'");
  }
  return font;
}

}  // namespace contentgen
