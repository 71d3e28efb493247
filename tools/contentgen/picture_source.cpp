/*
 * Parses the picture layout into elements and one scroller frame, statement by statement. Elements
 * keep their order in the file, which becomes the drawing order. Syntax and entry ranges are
 * checked here through line.fail, while whether an element keeps to its rows and entries can only
 * be known once it is drawn.
 */
#include "picture_source.h"

#include "source_text.h"

namespace contentgen {

namespace {

// Entries as single numbers or ranges: 26 27 9-13.
void read_entries(const SourceLine& line, std::size_t from, std::size_t to, std::vector<bool>& allowed) {
  // One flag for every value a byte can hold, so a pixel of the drawn layer can index the vector
  // directly.
  allowed.assign(256, false);
  for (std::size_t i = from; i < to; ++i) {
    const std::string& word = line.words[i];
    const std::size_t dash = word.find('-');
    // A copy of the line with its words replaced lets integer_at parse each half of a range:
    // `9-13` is read as `9` and then `13`. A word without a dash leaves high equal to low.
    SourceLine part = line;
    part.words = {word.substr(0, dash)};
    const int low = part.integer_at(0);
    int high = low;
    if (dash != std::string::npos) {
      part.words = {word.substr(dash + 1)};
      high = part.integer_at(0);
    }
    // Entry 0 is refused because it stands for an untouched pixel; a reversed range such as `13-9`
    // is refused too.
    if (low < 1 || high > 63 || low > high) line.fail("'" + word + "' is not a range within the artwork entries 1-63");
    for (int e = low; e <= high; ++e) allowed[static_cast<std::size_t>(e)] = true;
  }
}

PictureElement read_element(const SourceLine& line, const std::filesystem::path& folder) {
  // pixels|logo FILE rows FIRST LAST colours ENTRIES...
  PictureElement e;
  e.kind = line.words[0] == "pixels" ? PictureElement::Kind::pixels : PictureElement::Kind::logo;
  e.source = folder / line.word_at(1);
  // Kept as text because the element's violations show up during rendering, when the SourceLine is
  // gone.
  e.where = line.file + ":" + std::to_string(line.number);
  if (line.word_at(2) != "rows") line.fail("expected 'rows FIRST LAST' after the file name");
  e.first_row = line.integer_at(3);
  e.last_row = line.integer_at(4);
  if (line.word_at(5) != "colours") line.fail("expected 'colours ENTRIES' after the rows");
  if (line.words.size() < 7) line.fail("'colours' needs at least one entry or range");
  read_entries(line, 6, line.words.size(), e.allowed);
  return e;
}

ScrollerFrame read_frame(const SourceLine& line) {
  // frame LEFT TOP RIGHT BOTTOM rings I I I inside I
  ScrollerFrame f;
  f.left = line.integer_at(1);
  f.top = line.integer_at(2);
  f.right = line.integer_at(3);
  f.bottom = line.integer_at(4);
  if (line.word_at(5) != "rings") line.fail("expected 'rings' after the frame's corners");
  std::size_t i = 6;
  for (; i < line.words.size() && line.words[i] != "inside"; ++i)
    f.rings.push_back(static_cast<std::uint8_t>(line.integer_at(i)));
  // In `frame 0 0 9 9 rings 1 2 inside 3` the loop stops at word 8 of 10, and 8 + 2 = 10 passes.
  // If `inside` is absent, i equals the word count and the test fails, as it does with words left
  // over after the entry.
  if (i + 2 != line.words.size()) line.fail("expected 'inside ENTRY' at the end");
  f.inside = static_cast<std::uint8_t>(line.integer_at(i + 1));
  return f;
}

}  // namespace

PictureLayout read_picture_layout(const std::filesystem::path& path) {
  PictureLayout layout;
  bool have_frame = false;
  for (const SourceLine& line : read_statements(path)) {
    const std::string& key = line.words[0];
    if (key == "pixels" || key == "logo") {
      layout.elements.push_back(read_element(line, path.parent_path()));
    } else if (key == "frame") {
      if (have_frame) line.fail("the picture has one frame");
      layout.frame = read_frame(line);
      have_frame = true;
    } else {
      line.fail("unknown picture statement '" + key + "'");
    }
  }
  if (!have_frame) throw ContentError(path.string() + ": the scroller 'frame' is missing");
  return layout;
}

}  // namespace contentgen
