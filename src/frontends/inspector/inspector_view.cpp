#include "frontends/inspector/inspector_view.h"

#include "frontends/inspector/layout.h"
#include "frontends/inspector/panels.h"
#include "frontends/inspector/printed.h"

namespace unchained::frontends::inspector {

void compose_inspector(const InspectorScene& scene, platform::RgbImage& out) {
  Canvas canvas(out, kWidth, kHeight, colour::kBackground);
  const platform::DisplayFrame& frame = scene.frame;
  const double seconds = static_cast<double>(frame.time()) / static_cast<double>(platform::kDotClockHz);
  const int x = canvas.text(kDisplay.x, kDisplay.y - kTitleAbove,
                            printed("frame %llu  %.3f s  %s %dx%d", static_cast<unsigned long long>(frame.number()),
                                    seconds, frame.is_graphics() ? "graphics" : "text", frame.width(), frame.height()),
                            colour::kTitle);
  if (!scene.status.empty()) canvas.text(x + 16, kDisplay.y - kTitleAbove, scene.status, colour::kChanged);
  canvas.picture(kDisplay, scene.display);

  const platform::PlaneView planes = scene.machine.planes();
  const platform::DacView dac = scene.machine.dac();
  draw_raster(canvas, scene.machine.raster());
  draw_dac(canvas, dac, scene.hovered_dac);
  if (scene.intro) draw_show_state(canvas, *scene.intro);
  draw_keyboard(canvas, scene.machine.keyboard());
  draw_registers(canvas, scene.machine.registers());
  draw_planes(canvas, planes, dac,
              scene.intro ? std::optional<std::uint16_t>(scene.intro->state.back_page_offset) : std::nullopt);
  if (!planes.is_graphics()) draw_glyph_sheet(canvas, planes);
}

}  // namespace unchained::frontends::inspector
