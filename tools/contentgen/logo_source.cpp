/*
 * Reads a logo source into an ordered list of layers, each with its own copy of the style in force
 * when it began. Style statements change one running style, so they affect only the layers that
 * follow. A text statement builds its layer at once from the font's glyphs, while a figure stays
 * open and collects drawing commands until 'end'. The order of layers is the order of the source,
 * which the renderer paints from back to front.
 */
#include "logo_source.h"

#include <algorithm>

#include "pen_drawing.h"
#include "source_text.h"

namespace contentgen {

namespace {

// Returns false for a key it does not know, so that the caller can try the line as a drawing
// statement. A repeated setting replaces the earlier value.
bool apply_style(const SourceLine& line, LogoStyle& style) {
  const std::string& key = line.words[0];
  if (key == "ramp" || key == "rimramp") {
    std::vector<std::uint8_t>& ramp = key == "ramp" ? style.ramp : style.rim_ramp;
    ramp.clear();
    for (std::size_t i = 1; i < line.words.size(); ++i) {
      const int entry = line.integer_at(i);
      if (entry < 1 || entry > 63) line.fail("artwork uses palette entries 1 to 63, not " + std::to_string(entry));
      ramp.push_back(static_cast<std::uint8_t>(entry));
    }
    if (ramp.empty()) line.fail("a ramp needs at least one palette entry");
  } else if (key == "finish") {
    const std::string& v = line.word_at(1);
    if (v == "tube")
      style.finish = Finish::tube;
    else if (v == "chrome")
      style.finish = Finish::chrome;
    else
      line.fail("finish is 'tube' or 'chrome'");
  } else if (key == "profile") {
    const std::string& v = line.word_at(1);
    if (v == "round")
      style.profile = Profile::round;
    else if (v == "chisel")
      style.profile = Profile::chisel;
    else
      line.fail("profile is 'round' or 'chisel'");
  } else if (key == "bevel") {
    style.bevel = line.number_at(1);
  } else if (key == "light") {
    // Only the direction counts, as the length is divided out; 0 0 0 becomes a light along z.
    style.light = normalized({line.number_at(1), line.number_at(2), line.number_at(3)});
  } else if (key == "shade") {
    style.shade = line.number_at(1);
  } else if (key == "contrast") {
    style.contrast = line.number_at(1);
  } else if (key == "outline") {
    style.outline = line.number_at(1);
  } else if (key == "edge") {
    style.edge = line.number_at(1);
  } else if (key == "highlight") {
    style.highlight = line.number_at(1);
  } else if (key == "rim" || key == "crest") {
    const int entry = line.integer_at(1);
    // Unlike in a ramp, 0 is allowed here, because the renderer takes it as no rim or no crest.
    if (entry < 0 || entry > 63) line.fail("artwork uses palette entries 1 to 63 (0 for none), not " + line.words[1]);
    (key == "rim" ? style.rim : style.crest) = static_cast<std::uint8_t>(entry);
  } else if (key == "gradient") {
    if (line.words.size() < 5 || line.words.size() % 2 == 0) line.fail("'gradient' takes pairs of height and tone");
    style.gradient.clear();
    for (std::size_t i = 1; i < line.words.size(); i += 2) {
      const double v = line.number_at(i);
      // Equal heights pass, and the renderer's gradient lookup turns them into a sudden change of
      // tone.
      if (!style.gradient.empty() && v < style.gradient.back().first) line.fail("gradient heights must rise");
      style.gradient.emplace_back(v, line.number_at(i + 1));
    }
  } else {
    return false;
  }
  return true;
}

// text WORD X Y HEIGHT [width W] [slant S] [spacing G] [pen P]
LogoLayer set_text(const SourceLine& line, const FontSource& font, const LogoStyle& style) {
  const std::string& word = line.word_at(1);
  const double x = line.number_at(2), y = line.number_at(3), height = line.number_at(4);
  // The defaults follow the height: 32 gives a width of 30, a scale of 2 both ways and a spacing
  // of 3.84.
  double width = height * 15.0 / 16.0, slant = 0.0, spacing = height * 0.12, pen = 1.0;
  for (std::size_t i = 5; i < line.words.size(); i += 2) {
    const std::string& key = line.words[i];
    const double v = line.number_at(i + 1);
    if (key == "width")
      width = v;
    else if (key == "slant")
      slant = v;
    else if (key == "spacing")
      spacing = v;
    else if (key == "pen")
      pen = v;
    else
      line.fail("unknown text option '" + key + "'");
  }
  LogoLayer layer;
  layer.style = style;
  const double sx = width / 15.0, sy = height / 16.0;
  double cursor = x;
  for (char c : word) {
    const std::uint8_t code = c == '"' ? std::uint8_t{0xF8} : static_cast<std::uint8_t>(c);
    if (c == ' ') {
      // A space needs no glyph; it only moves the cursor, by half a letter width plus the spacing.
      cursor += width * 0.5 + spacing;
      continue;
    }
    const auto found = font.glyphs.find(code);
    if (found == font.glyphs.end()) line.fail(std::string("the font has no glyph for '") + c + "'");
    const Bounds ink = bounds_of(found->second);
    // Leaning letters pivot about their foot, so the baseline stays put.
    Affine place;
    place.xx = sx;
    place.xy = -slant * sy;
    // The ink's left edge is moved to the cursor, leaving aside the lean. The last term cancels
    // the lean at glyph height 16, the foot: with slant 0.2 and sy 2, a point at height 0 moves
    // 6.4 pixels right and one at 16 stays.
    place.dx = cursor - ink.left * sx + slant * sy * 16.0;
    place.yy = sy;
    place.dy = y;
    // Stroke thickness follows the height and the pen option, so changing only the width leaves
    // the strokes as thick as before.
    place.pen = sy * pen;
    layer.shape.add(transformed(found->second, place));
    // Letters advance by the width of their own ink, so a narrow one takes less room than a wide
    // one.
    cursor += (ink.right - ink.left) * sx + spacing;
  }
  // The top and bottom come from the requested height, not from the ink, so tall and short letters
  // share one gradient.
  layer.extent = {x, y, cursor, y + height};
  return layer;
}

}  // namespace

LogoModel read_logo(const std::filesystem::path& path, const FontSource& font) {
  LogoModel logo;
  LogoStyle style;
  PenDrawing drawing(1.0);
  LogoLayer* figure = nullptr;
  for (const SourceLine& line : read_statements(path)) {
    const std::string& key = line.words[0];
    // While a figure is open, every line but 'end' goes to the pen drawing, so its style cannot
    // change halfway.
    if (figure != nullptr) {
      if (key == "end") {
        // The extent can be taken only now that the drawing is complete; the gradient then runs
        // over the figure's own height.
        figure->extent = bounds_of(figure->shape);
        figure = nullptr;
      } else if (!drawing.apply(line, figure->shape)) {
        line.fail("unknown drawing command '" + key + "' inside a figure (end it with 'end')");
      }
      continue;
    }
    if (apply_style(line, style)) continue;
    if (key == "text" || key == "figure") {
      if (style.ramp.empty()) line.fail("give the 'ramp' before drawing");
      if (key == "text") {
        logo.layers.push_back(set_text(line, font, style));
      } else {
        logo.layers.push_back({style, {}, {}});
        // The pointer into the vector holds because no layer is added until 'end' clears it.
        figure = &logo.layers.back();
        drawing.reset_pen();
      }
    } else if (key == "pen") {
      drawing.set_default_pen(line.number_at(1));
    } else if (key == "let") {
      Shape unused;
      drawing.apply(line, unused);
    } else {
      line.fail("unknown logo statement '" + key + "'");
    }
  }
  // An open figure shows only once the lines have run out, and its extent would still be the zero
  // box.
  if (figure != nullptr) throw ContentError(path.string() + ": the last figure is missing its 'end'");
  return logo;
}

}  // namespace contentgen
