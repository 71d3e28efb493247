#include "font_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/show_tables.h"
#include "relief.h"
#include "source_text.h"

namespace contentgen {

namespace {

using Layout = FontSheetLayout;

// Tone 0 is the lit cream, 1 the dark brown of the shadow side.
std::uint8_t glyph_index(const FontStyle& style, const ReliefSample& s, double y) {
  const double facing = std::max(0.0, dot(s.normal, style.light));
  const double fall = y / Layout::kCell;
  double tone = style.shade * (1.0 - facing) + (1.0 - style.shade) * fall;
  tone = std::clamp(0.5 + (tone - 0.5) * style.contrast, 0.0, 1.0);
  double index = Layout::kLightest + tone * (Layout::kDarkest - Layout::kLightest);
  index += style.edge * (1.0 - s.coverage);
  return static_cast<std::uint8_t>(std::clamp(std::lround(index), long{Layout::kLightest}, long{Layout::kDarkest}));
}

void render_cell(IndexedImage& sheet, int cell, const Shape& glyph, const FontStyle& style) {
  const int left = Layout::kCell * (cell % Layout::kCellsPerRow);
  const int top = Layout::kCell * (cell / Layout::kCellsPerRow);
  for (int y = 0; y < Layout::kCell; ++y)
    for (int x = 0; x < Layout::kInkColumns; ++x) {
      const Vec2 centre{x + 0.5, y + 0.5};
      const ReliefSample s = sample_relief(glyph, centre, 1.0, style.bevel);
      if (s.coverage < style.coverage) continue;
      sheet.at(left + x, top + y) = glyph_index(style, s, centre.y);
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
    const auto found = font.glyphs.find(code);
    if (found == font.glyphs.end())
      throw ContentError("font: no glyph drawn for " + describe(code) + " (cell " + std::to_string(cell) + ")");
    render_cell(sheet, cell, found->second, font.style);
  }
  return sheet;
}

}  // namespace contentgen
