/*
 * Refuses finished artwork whose pixels break a fixed layout. Both checks settle the image's size
 * first, since their loops read fixed coordinates, then go through the pixels in order and leave
 * through breach at the first mismatch, so a normal return means that everything held. The font
 * sheet is judged against GlyphOrder, the table render_font_sheet also draws from, so a change to
 * it affects both.
 */
#include "content_checks.h"

#include <string>

#include "content/show_tables.h"
#include "font_renderer.h"
#include "source_text.h"

namespace contentgen {

namespace {

// Marked as never returning, so the code after a call can count on the rule having held.
[[noreturn]] void breach(const char* what, const std::string& message) {
  throw ContentError(std::string(what) + ": " + message);
}

std::string pixel_text(int x, int y, int value) {
  return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(value);
}

// What the scroller frame must hold at (x, y) of rows 129-150, or -1 where
// the artwork may be anything outside the frame (it must be background).
int frame_value(int x, int y) {
  struct Ring {
    int left, top, right, bottom, value;
  };
  // Nested rings one pixel thick, each a step inside the one before, so a pixel lies on at most
  // one edge: (58, 135) misses the first and takes 40 from the second.
  constexpr Ring kRings[3] = {{57, 129, 263, 150, 50}, {58, 130, 262, 149, 40}, {59, 131, 261, 148, 32}};
  for (const Ring& r : kRings) {
    const bool inside = x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
    const bool on_edge = inside && (x == r.left || x == r.right || y == r.top || y == r.bottom);
    if (on_edge) return r.value;
  }
  if (x >= 60 && x <= 260 && y >= 132 && y <= 147) return 15;
  // For the rows asked about, this is reached only left of column 57 or right of column 263.
  return 0;
}

}  // namespace

void check_picture(const IndexedImage& picture) {
  constexpr const char* kWhat = "picture";
  if (picture.width != 320 || picture.height != 200) breach(kWhat, "must be 320x200");
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const int v = picture.at(x, y);
      if (v > 63) breach(kWhat, pixel_text(x, y, v) + "; artwork uses entries 1-63 only");
      // Rows 1-122 are the only ones free to hold any entry up to 63.
      if (y == 0 || (y >= 123 && y <= 128) || y >= 151) {
        if (v != 0) breach(kWhat, pixel_text(x, y, v) + "; row " + std::to_string(y) + " must be background 0");
      } else if (y >= 129 && y <= 150) {
        const int wanted = frame_value(x, y);
        if (v != wanted)
          breach(kWhat, pixel_text(x, y, v) + "; the scroller frame needs " + std::to_string(wanted) + " there");
      }
    }
}

void check_font_sheet(const IndexedImage& sheet) {
  using Layout = FontSheetLayout;
  constexpr const char* kWhat = "font sheet";
  if (sheet.width != Layout::kWidth || sheet.height != Layout::kHeight) breach(kWhat, "must be 320x48");
  const auto& order = unchained::content::GlyphOrder;
  for (int cell = 0; cell < Layout::kCells; ++cell) {
    const std::uint8_t code = order[static_cast<std::size_t>(cell)];
    // Codes 0, space and A0h are the same three that render_font_sheet leaves blank.
    const bool named = code != 0 && code != ' ' && code != 0xA0;
    const bool full_height = (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9');
    const int left = Layout::kCell * (cell % Layout::kCellsPerRow);
    const int top = Layout::kCell * (cell / Layout::kCellsPerRow);
    std::string name = "cell " + std::to_string(cell);
    if (named) name += code == 0xF8 ? " (\")" : " (" + std::string(1, static_cast<char>(code)) + ")";
    int ink = 0;
    bool top_row = false, bottom_row = false;
    for (int y = 0; y < Layout::kCell; ++y)
      for (int x = 0; x < Layout::kCell; ++x) {
        const int v = sheet.at(left + x, top + y);
        if (v == Layout::kBackground) continue;
        if (v < Layout::kLightest || v > Layout::kDarkest)
          breach(kWhat, name + ": " + pixel_text(x, y, v) + "; glyphs use entries 1-14 on background 21");
        if (x == Layout::kCell - 1) breach(kWhat, name + ": column 15 must stay blank");
        ++ink;
        top_row = top_row || y == 0;
        bottom_row = bottom_row || y == Layout::kCell - 1;
      }
    if (!named && ink != 0) breach(kWhat, name + " names no character and must be blank");
    if (named && ink < 8) breach(kWhat, name + " names a character but holds almost nothing");
    // Needs ink somewhere in row 0 and somewhere in the last row, not in one column; other named
    // characters may be shorter.
    if (full_height && !(top_row && bottom_row))
      breach(kWhat, name + ": letters and digits must reach both the top and the bottom row");
  }
}

}  // namespace contentgen
