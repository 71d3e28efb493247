#include "frontends/inspector/inspector_view.h"

#include "frontends/inspector/layout.h"
#include "frontends/inspector/panels.h"
#include "frontends/inspector/printed.h"

namespace unchained::frontends::inspector {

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
  if (intro) {
    out.state = intro->state;
    out.keys = intro->keys;
  }
}

void compose_inspector(const InspectorCapture& capture, std::optional<unsigned> hovered_dac, std::string_view status,
                       platform::RgbImage& out) {
  Canvas canvas(out, kWidth, kHeight, colour::kBackground);
  const double seconds = static_cast<double>(capture.time) / static_cast<double>(platform::kDotClockHz);
  const int x =
      canvas.text(kDisplay.x, kDisplay.y - kTitleAbove,
                  printed("frame %llu  %.3f s  %s %dx%d", static_cast<unsigned long long>(capture.frame), seconds,
                          capture.graphics ? "graphics" : "text", capture.display.width, capture.display.height),
                  colour::kTitle);
  if (!status.empty()) canvas.text(x + 16, kDisplay.y - kTitleAbove, status, colour::kChanged);
  canvas.picture(kDisplay, capture.display);

  if (!capture.planes) return;
  const platform::PlaneView& planes = *capture.planes;
  draw_raster(canvas, capture.raster);
  draw_dac(canvas, capture.dac, hovered_dac);
  if (capture.has_intro) draw_show_state(canvas, IntroView{capture.state, capture.keys});
  draw_keyboard(canvas, capture.keyboard);
  draw_registers(canvas, capture.registers);
  draw_planes(canvas, planes, capture.dac,
              capture.has_intro ? std::optional<std::uint16_t>(capture.state.back_page_offset) : std::nullopt);
  if (!planes.is_graphics()) draw_glyph_sheet(canvas, planes);
}

}  // namespace unchained::frontends::inspector
