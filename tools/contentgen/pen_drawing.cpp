/*
 * Turns one source line at a time into geometry appended to a Shape. apply() picks the command
 * from the first word, or the second after `cut`, resolves its operands through value() and
 * point(), and hands curves to the geometry helpers as point lists. The pen radius and the names
 * defined by `let` live in the object and carry over from line to line, so a line's result depends
 * on those applied before it.
 */
#include "pen_drawing.h"

#include <cctype>

namespace contentgen {

double PenDrawing::value(const SourceLine& line, std::size_t index) const {
  const std::string& word = line.word_at(index);
  // The first character alone decides: a letter or underscore means a name lookup, while a signed
  // word such as `-w` goes to number_at.
  if (std::isalpha(static_cast<unsigned char>(word[0])) || word[0] == '_') {
    const auto found = names_.find(word);
    if (found == names_.end()) line.fail("unknown name '" + word + "'");
    return found->second;
  }
  return line.number_at(index);
}

Vec2 PenDrawing::point(const SourceLine& line, std::size_t index) const {
  return {value(line, index), value(line, index + 1)};
}

bool PenDrawing::apply(const SourceLine& line, Shape& shape) {
  std::size_t first = 0;
  bool carve = false;
  if (line.words[0] == "cut") {
    carve = true;
    first = 1;
  }
  const std::string& command = line.word_at(first);
  // `D 10 10 4` has 4 words, so 4 - 0 - 1 = 3 operands; `cut D 10 10 4` has 5 with first = 1,
  // again 3. The operands then start at `at`, 1 or 2.
  const std::size_t count = line.words.size() - first - 1;  // operands
  auto expect = [&](std::size_t wanted) {
    if (count != wanted)
      line.fail("'" + command + "' takes " + std::to_string(wanted) + " values, not " + std::to_string(count));
  };
  Part& part = carve ? shape.carved : shape.solid;
  const std::size_t at = first + 1;

  if (command == "let" && !carve) {
    expect(2);
    names_[line.word_at(1)] = line.number_at(2);
  } else if (command == "pen" && !carve) {
    expect(1);
    pen_ = value(line, 1);
    if (pen_ < 0.0) line.fail("a pen radius cannot be negative");
  } else if (command == "L") {
    if (count < 2 || count % 2 != 0) line.fail("'L' takes pairs of coordinates");
    std::vector<Vec2> points;
    for (std::size_t i = at; i < line.words.size(); i += 2) points.push_back(point(line, i));
    add_polyline(part, points, pen_);
  } else if (command == "A") {
    expect(6);
    add_polyline(part,
                 ellipse_arc_points(point(line, at), value(line, at + 2), value(line, at + 3), value(line, at + 4),
                                    value(line, at + 5)),
                 pen_);
  } else if (command == "O") {
    expect(4);
    add_polyline(part, ellipse_arc_points(point(line, at), value(line, at + 2), value(line, at + 3), 0.0, 360.0), pen_);
  } else if (command == "Q") {
    expect(6);
    add_polyline(part, quadratic_points(point(line, at), point(line, at + 2), point(line, at + 4)), pen_);
  } else if (command == "C") {
    expect(8);
    add_polyline(part, cubic_points(point(line, at), point(line, at + 2), point(line, at + 4), point(line, at + 6)),
                 pen_);
  } else if (command == "D" || command == "E") {
    expect(command == "D" ? 3 : 4);
    const double rx = value(line, at + 2);
    const double ry = command == "D" ? rx : value(line, at + 3);
    std::vector<Vec2> outline = ellipse_arc_points(point(line, at), rx, ry, 0.0, 360.0);
    outline.pop_back();  // the closing point repeats the first
    // Rounding 0 keeps the pen out of it: a disc has exactly the radius given, whereas 'P' below
    // takes the pen as its corner rounding.
    part.polygons.push_back({std::move(outline), 0.0});
  } else if (command == "P") {
    if (count < 6 || count % 2 != 0) line.fail("'P' takes at least three pairs of coordinates");
    Polygon polygon;
    polygon.rounding = pen_;
    for (std::size_t i = at; i < line.words.size(); i += 2) polygon.points.push_back(point(line, i));
    part.polygons.push_back(std::move(polygon));
  } else {
    // `let` and `pen` after `cut` also end here, since their branches exclude carve. Without
    // `cut`, false leaves the line for the caller to interpret.
    if (carve) line.fail("'cut' must be followed by a drawing command");
    return false;
  }
  return true;
}

}  // namespace contentgen
