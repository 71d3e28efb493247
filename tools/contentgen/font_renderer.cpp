/*
 * Draws the font sheet by sampling each glyph's shape at the pixel centres and turning the samples
 * into palette entries. render_font_sheet walks GlyphOrder and hands each glyph to render_cell,
 * which tries the face first and, where that doesn't cover enough, a side pushed away by the
 * style's depth. Pixels that neither covers keep the background the sheet was filled with.
 */
#include "font_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/show_tables.h"
#include "relief.h"
#include "source_text.h"

namespace contentgen {

namespace {

using Layout = FontSheetLayout;

// Interpolates between stops of position and tone. There must be at least one, in rising order;
// beyond the ends the end tones hold. Between (0, 2) and (1, 10), 0.25 gives 4.
double face_tone(const FontStyle& style, double v) {
  const auto& f = style.face;
  if (v <= f.front().first) return f.front().second;
  for (std::size_t i = 1; i < f.size(); ++i)
    if (v <= f[i].first) {
      const double span = f[i].first - f[i - 1].first;
      const double t = span > 0.0 ? (v - f[i - 1].first) / span : 1.0;
      return f[i - 1].second + (f[i].second - f[i - 1].second) * t;
    }
  return f.back().second;
}

std::uint8_t glyph_index(const FontStyle& style, const ReliefSample& s, double y) {
  double tone = face_tone(style, y / Layout::kCell);
  const double across = std::hypot(s.normal.x, s.normal.y);
  if (s.depth < style.bevel && across > 1e-9) {
    // The bevel's outward slope, from facing the light (1) to facing away (-1).
    const double facing = (s.normal.x * style.light.x + s.normal.y * style.light.y) / across;
    // A slope square to the light gets the tone halfway between: with dark 12 and lit 2, facing 0
    // gives 7.
    tone = style.dark + (style.lit - style.dark) * (facing + 1.0) / 2.0;
  }
  tone += style.edge * (1.0 - s.coverage);
  return static_cast<std::uint8_t>(std::clamp(std::lround(tone), long{Layout::kLightest}, long{Layout::kDarkest}));
}

void render_cell(IndexedImage& sheet, int cell, const Shape& glyph, const FontStyle& style) {
  const int left = Layout::kCell * (cell % Layout::kCellsPerRow);
  const int top = Layout::kCell * (cell / Layout::kCellsPerRow);
  // The face shrinks by the depth, so that face and side together keep to
  // the cell's ink columns and rows; the side is the face pushed back.
  Affine fit;
  // Scaling is about the origin. With 15 ink columns and a depth of 2, an edge at 15 shrinks to
  // 13, and the full push brings it back to 15.
  fit.xx = (Layout::kInkColumns - style.depth.x) / Layout::kInkColumns;
  fit.yy = (Layout::kCell - style.depth.y) / Layout::kCell;
  const Shape face = transformed(glyph, fit);
  std::vector<Shape> side;
  for (const double t : {0.5, 1.0}) {
    Affine push = fit;
    push.dx = style.depth.x * t;
    push.dy = style.depth.y * t;
    if (push.dx > 0.0 || push.dy > 0.0) side.push_back(transformed(glyph, push));
  }
  for (int y = 0; y < Layout::kCell; ++y)
    for (int x = 0; x < Layout::kInkColumns; ++x) {
      const Vec2 centre{x + 0.5, y + 0.5};
      const ReliefSample s = sample_relief(face, centre, 1.0, style.bevel, Profile::chisel);
      if (s.coverage >= style.coverage) {
        sheet.at(left + x, top + y) = glyph_index(style, s, centre.y);
        continue;
      }
      double covered = 0.0;
      // The larger coverage of the half and the full push counts, not their sum, since the two
      // overlap.
      for (const Shape& back : side) covered = std::max(covered, sample_relief(back, centre, 1.0, 0.0).coverage);
      if (covered >= style.coverage) {
        const long tone = std::lround(style.side + style.edge * (1.0 - covered));
        sheet.at(left + x, top + y) =
            static_cast<std::uint8_t>(std::clamp(tone, long{Layout::kLightest}, long{Layout::kDarkest}));
      }
    }
}

std::string describe(std::uint8_t code) {
  if (code == 0xF8) return "\" (F8h)";
  return std::string(1, static_cast<char>(code));
}

}  // namespace

IndexedImage render_font_sheet(const FontSource& font) {
  IndexedImage sheet(Layout::kWidth, Layout::kHeight, Layout::kBackground);
  const auto& order = unchained::content::GlyphOrder;
  for (int cell = 0; cell < Layout::kCells; ++cell) {
    const std::uint8_t code = order[static_cast<std::size_t>(cell)];
    // Space, the no-break space A0h and the unnamed cells are blank.
    if (code == 0 || code == ' ' || code == 0xA0) continue;
    // A missing glyph stops the work with an error, so a cell that names a character isn't
    // silently left blank.
    const auto found = font.glyphs.find(code);
    if (found == font.glyphs.end())
      throw ContentError("font: no glyph drawn for " + describe(code) + " (cell " + std::to_string(cell) + ")");
    render_cell(sheet, cell, found->second, font.style);
  }
  return sheet;
}

}  // namespace contentgen
