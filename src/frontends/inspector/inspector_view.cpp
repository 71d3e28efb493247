/*
 * Copies a frame's display, machine views and intro state into a capture, then draws the whole
 * inspector picture from that copy. The memo links a pixel buffer to the registers, DAC and glyph
 * sheet last drawn in it, which lets a later drawing into that buffer skip what is unchanged.
 * Composing therefore looks the buffer up before the panels are drawn and records it after them.
 */
#include "frontends/inspector/inspector_view.h"

#include "frontends/inspector/layout.h"
#include "frontends/inspector/panels.h"
#include "platform/number_text.h"

namespace unchained::frontends::inspector {

using platform::decimal;
using platform::fraction;
using platform::joined;

void capture_inspection(const platform::DisplayFrame& frame, const platform::RgbImage& display,
                        const platform::MachineView& machine, const IntroView* intro, InspectorCapture& out) {
  out.frame = frame.number();
  out.time = frame.time();
  out.graphics = frame.is_graphics();
  out.display = display;
  out.planes = machine.planes();
  out.dac = machine.dac();
  out.registers = machine.registers();
  out.keyboard = machine.keyboard();
  out.raster = machine.raster();
  out.has_intro = intro != nullptr;
  // Without an intro the state and keys keep their earlier values, so readers must test has_intro
  // first.
  if (intro) {
    out.state = intro->state;
    out.keys = intro->keys;
  }
}

PictureMemo::Drawn* PictureMemo::find(const platform::RgbImage& image) {
  for (Drawn& drawn : drawn_)
    if (drawn.storage == image.pixels.data()) return &drawn;
  return nullptr;
}

PictureMemo::Drawn& PictureMemo::remember(const platform::RgbImage& image) {
  if (Drawn* drawn = find(image)) return *drawn;
  // The entry added first goes when a fifth buffer comes; being found again does not renew an
  // entry. The reference returned holds only until the next call, which may shift the list.
  if (drawn_.size() == kKept) drawn_.erase(drawn_.begin());
  drawn_.push_back({.storage = image.pixels.data(), .registers = {}, .dac = {}, .glyph_sheet = false});
  return drawn_.back();
}

void compose_inspector(const InspectorCapture& capture, std::optional<unsigned> hovered_dac, std::string_view status,
                       platform::RgbImage& out, PictureMemo* memo) {
  // A picture drawn before is cleared only where text and marks change:
  // the panels are drawn over in full, and clearing all of it 70 times a
  // second would cost more than drawing them.
  Canvas canvas(out, kWidth, kHeight, colour::kBackground,
                {kTitleLine, kDacInfo, with_title(kState), with_title(kKeyboard), kRasterLegend, kPlanesTitle,
                 kPlanesLegend, page_marks(0, 0), page_marks(0, 1), page_marks(1, 0), page_marks(1, 1),
                 page_marks(2, 0), page_marks(2, 1), page_marks(3, 0), page_marks(3, 1)});
  const int x = canvas.text(
      kDisplay.x, kDisplay.y - kTitleAbove,
      joined({"frame ", decimal(capture.frame), "  ", fraction(capture.time, platform::kDotClockHz, 3), " s  ",
              capture.graphics ? "graphics " : "text ", decimal(static_cast<std::uint64_t>(capture.display.width)), "x",
              decimal(static_cast<std::uint64_t>(capture.display.height))}),
      colour::kTitle);
  if (!status.empty()) canvas.text(x + 16, kDisplay.y - kTitleAbove, status, colour::kChanged);
  // Looked up only after the canvas has sized the image, as that may change the buffer. A fresh
  // canvas gets no record, since whatever was drawn there is gone and the panels must be drawn in
  // full.
  const PictureMemo::Drawn* before = memo && !canvas.fresh() ? memo->find(out) : nullptr;
  // The glyph sheet's place, cleared where a sheet may be shown.
  if (!before || before->glyph_sheet) canvas.fill(kGlyphSheet, colour::kBackground);
  // The display's place is not among the rectangles cleared above, so a capture without pixels has
  // to blank it or an older display would remain.
  if (capture.display.pixels.empty()) {
    canvas.fill(kDisplay, 0);
  } else {
    canvas.picture(kDisplay, capture.display);
  }
  draw_raster(canvas, capture.raster);
  draw_dac(canvas, capture.dac, hovered_dac, before ? &before->dac : nullptr);
  if (capture.has_intro) draw_show_state(canvas, IntroView{capture.state, capture.keys});
  draw_keyboard(canvas, capture.keyboard);
  draw_registers(canvas, capture.registers, before ? &before->registers : nullptr);
  if (capture.planes) {
    // The back page's offset comes from the intro's state, so without an intro none is passed.
    draw_planes(canvas, *capture.planes, capture.dac,
                capture.has_intro ? std::optional<std::uint16_t>(capture.state.back_page_offset) : std::nullopt);
    if (!capture.planes->is_graphics()) draw_glyph_sheet(canvas, *capture.planes);
  }
  if (memo) {
    // Recorded last because `before` may point at this same entry: filled in sooner, the panels
    // would compare the capture with itself and leave changes undrawn.
    PictureMemo::Drawn& drawn = memo->remember(out);
    drawn.registers = capture.registers;
    drawn.dac = {capture.dac, hovered_dac};
    drawn.glyph_sheet = capture.planes && !capture.planes->is_graphics();
  }
}

}  // namespace unchained::frontends::inspector
