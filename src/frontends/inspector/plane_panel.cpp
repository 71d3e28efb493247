/*
 * Shows video memory two ways: each plane as a map of one pixel a byte, and the font in plane 2 as
 * a sheet of glyphs. draw_planes first builds a table of 256 colours, then copies the bytes
 * through it straight into the canvas rows, and lays the page bars beside them last. It clears
 * neither the bars of the frame before nor the text round the planes, so a canvas used again needs
 * those places cleared first. draw_glyph_sheet fills its own panel, though not its title line.
 */
#include <algorithm>
#include <array>

#include "frontends/inspector/panels.h"
#include "platform/number_text.h"
#include "platform/vga/vga_registers.h"

namespace unchained::frontends::inspector {

using platform::decimal;
using platform::hex;
using platform::joined;

namespace {

// Marks beside the rows that hold any byte of [first, first + bytes): left
// of the first column, right of the second.
void mark_span(Canvas& canvas, unsigned plane, std::uint32_t first, std::uint32_t bytes, std::uint32_t colour,
               int inset) {
  // With no bytes the subtraction below would wrap for first = 0, and the loop would run over
  // millions of rows.
  if (bytes == 0) return;
  // A span that would pass the plane's end is cut there: first 49152 with 32000 bytes gives last =
  // 65535, so rows 614 to 819 are marked.
  const std::uint32_t last = std::min<std::uint32_t>(first + bytes, platform::kPlaneBytes) - 1;
  for (std::uint32_t row = first / kPlaneRowBytes; row <= last / kPlaneRowBytes; ++row) {
    // Offset 33000 is in row 412, which is the second column's row 2.
    const int column = row < static_cast<std::uint32_t>(kPlaneRows) ? 0 : 1;
    const int y = kPlanes.y + static_cast<int>(row % kPlaneRows);
    const int x = page_marks(plane, column).x;
    // An inset bar loses its outer pixels on either side and keeps those nearest the bytes, so a
    // full bar drawn before it still shows along the outer edge.
    canvas.fill({x + (column == 0 ? inset : 0), y, kPlaneMark - inset, 1}, colour);
  }
}

}  // namespace

void draw_planes(Canvas& canvas, const platform::PlaneView& planes, const platform::DacView& dac,
                 std::optional<std::uint16_t> drawn_page) {
  const bool graphics = planes.is_graphics();
  // What each byte shows as: its DAC entry's colour, or a grey as bright as it is.
  std::array<std::uint32_t, 256> colours{};
  for (unsigned b = 0; b < colours.size(); ++b) {
    const auto grey = static_cast<std::uint8_t>(b);
    colours[b] = graphics ? dac[b].rgb() : platform::RgbImage::rgb(grey, grey, grey);
  }
  draw_title(canvas, kPlanes,
             joined({"video memory: 4 planes x 64 KiB, rows of 80 bytes   display start ",
                     hex(planes.display_start(), 4), "h"}));
  for (unsigned p = 0; p < platform::kPlanes; ++p) {
    canvas.text(plane_column_x(p, 0), kPlanes.y + kPlaneRows + 2, joined({"plane ", decimal(p)}), colour::kText);
    // Row by row, each a run of 80 bytes (the last one cut at 64 KiB).
    for (std::uint32_t offset = 0; offset < platform::kPlaneBytes; offset += kPlaneRowBytes) {
      // Each column holds whole rows of 80, so a run never breaks across columns and only its
      // start needs placing.
      const Point at = plane_byte_at(p, offset);
      std::uint32_t* out = canvas.row(at.y) + at.x;
      // 64 KiB is 819 full rows and 16 bytes, so the last run is 16 pixels long.
      const std::uint32_t end = std::min<std::uint32_t>(offset + kPlaneRowBytes, platform::kPlaneBytes);
      for (std::uint32_t o = offset; o < end; ++o) *out++ = colours[planes.byte(p, o)];
    }
    mark_span(canvas, p, planes.shown_offset(), planes.shown_bytes(), colour::kShownPage, 0);
    // Drawn after the shown page's bar, and 2 pixels narrower, so both can be seen where the pages
    // overlap. The page being drawn is taken to be as long as the one shown.
    if (graphics && drawn_page) mark_span(canvas, p, *drawn_page, planes.shown_bytes(), colour::kDrawnPage, 2);
  }
  const int y = kPlanes.y + kPlaneRows + 2 + kLine;
  const int x = canvas.text(kPlanes.x, y, "bars: the page shown", colour::kShownPage);
  if (graphics && drawn_page) canvas.text(x + 16, y, "the page being drawn", colour::kDrawnPage);
}

void draw_glyph_sheet(Canvas& canvas, const platform::PlaneView& planes) {
  // Glyph rows are 17 pixels apart, so more than 16 lines would run into the row below; the title
  // still gives the uncapped number.
  const unsigned lines = std::min(planes.glyph_lines(), 16u);
  const std::uint32_t map = planes.font_map_a();
  draw_title(canvas, kGlyphs,
             joined({"plane 2 font, map A at ", hex(map, 4), "h, ", decimal(planes.glyph_lines()), " lines"}));
  canvas.fill(kGlyphs, colour::kPanel);
  for (unsigned c = 0; c < 256; ++c) {
    // Character 65 goes to column 1, row 2: 9 pixels right and 34 down from the panel's corner.
    const int x0 = kGlyphs.x + static_cast<int>(c % 32) * kGlyphPitchX;
    const int y0 = kGlyphs.y + static_cast<int>(c / 32) * kGlyphPitchY;
    for (unsigned line = 0; line < lines; ++line) {
      // Glyphs start a fixed slot apart whatever their height, so the address steps by the slot
      // size and not by `lines`.
      const std::uint8_t bits =
          planes.byte(platform::kCharacterGeneratorPlane, map + c * platform::kGlyphSlotBytes + line);
      // The top bit is the leftmost dot: 81h lights the first and the eighth.
      for (int dot = 0; dot < 8; ++dot)
        if (bits & (0x80u >> dot)) canvas.pixel(x0 + dot, y0 + static_cast<int>(line), colour::kText);
    }
  }
}

}  // namespace unchained::frontends::inspector
