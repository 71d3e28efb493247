#pragma once
// The inspector's panels, each drawn from one of the views the software PC
// or the intro exports, at its place in the layout (layout.h). None of them
// decodes a register or reads the machine any other way.

#include <cstdint>
#include <optional>
#include <vector>

#include "control/intro_view.h"
#include "frontends/inspector/canvas.h"
#include "frontends/inspector/layout.h"
#include "platform/keyboard_view.h"
#include "platform/raster_view.h"
#include "platform/vga/dac_view.h"
#include "platform/vga/plane_view.h"
#include "platform/vga/register_view.h"

namespace unchained::frontends::inspector {

// The 16 x 16 swatches, the entries written since the frame before
// outlined; under them the hovered entry's index and components.
// With what the picture shows already (`before`, hovered or not), only the
// swatches that differ are drawn.
struct DrawnDac {
  platform::DacView dac;
  std::optional<unsigned> hovered;
};
void draw_dac(Canvas& canvas, const platform::DacView& dac, std::optional<unsigned> hovered,
              const DrawnDac* before = nullptr);
// The four planes, a pixel a byte in rows of 80, each plane in two columns;
// bars beside them mark the page on display and the page being drawn.
// Graphics planes show their bytes in the DAC's colours, text planes grey.
void draw_planes(Canvas& canvas, const platform::PlaneView& planes, const platform::DacView& dac,
                 std::optional<std::uint16_t> drawn_page);
// Text modes: the 256 glyphs of character map A in plane 2.
void draw_glyph_sheet(Canvas& canvas, const platform::PlaneView& planes);
// With the rows the picture shows already (`before`), only those that differ are drawn.
void draw_registers(Canvas& canvas, const std::vector<platform::RegisterRow>& rows,
                    const std::vector<platform::RegisterRow>* before = nullptr);
void draw_raster(Canvas& canvas, const platform::RasterView& raster);
void draw_show_state(Canvas& canvas, const IntroView& intro);
void draw_keyboard(Canvas& canvas, const platform::KeyboardView& keyboard);

// A panel's title, above its rectangle.
inline void draw_title(Canvas& canvas, const Rect& panel, std::string_view title) {
  canvas.text(panel.x, panel.y - kTitleAbove, title, colour::kTitle);
}

}  // namespace unchained::frontends::inspector
