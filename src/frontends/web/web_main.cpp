// unchained in a web page: the entry points the page's script calls. A
// session holds what the page's address asked for; each run is a fresh PC
// and a freshly loaded program.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>

#include "frontends/common/picture_layout.h"
#include "frontends/web/report_text.h"
#include "frontends/web/web_inspector.h"
#include "frontends/web/web_keymap.h"
#include "frontends/web/web_options.h"
#include "frontends/web/web_run.h"

namespace unchained::frontends {

struct WebSession {
  RunOptions options;
  WebInspector inspector;  // its panels open or not, from run to run
  std::string refusal;     // the last one, kept for the caller to read
  std::string report;      // likewise
};

}  // namespace unchained::frontends

using unchained::frontends::WebSession;

extern "C" {

EMSCRIPTEN_KEEPALIVE WebSession* unchained_session_new() { return new WebSession; }

EMSCRIPTEN_KEEPALIVE void unchained_session_delete(WebSession* session) { delete session; }

// The refusal of URL parameter `name` with `value`, or null if taken.
EMSCRIPTEN_KEEPALIVE const char* unchained_session_option(WebSession* session, const char* name, const char* value) {
  const auto refusal = unchained::frontends::apply_web_option(session->options, name, value);
  if (!refusal) return nullptr;
  session->refusal = *refusal;
  return session->refusal.c_str();
}

// Runs the intro once, yielding to the page at every retrace; its exit code.
EMSCRIPTEN_KEEPALIVE int unchained_session_run(WebSession* session) {
  return unchained::frontends::run_in_page(session->options, session->inspector);
}

// Opens (1) or closes (0) the inspector's panels, from the run's next
// hand-over on; their pictures then come to the page with its frames.
EMSCRIPTEN_KEEPALIVE void unchained_session_inspect(WebSession* session, int open) {
  session->inspector.set_open(open != 0);
}

// The pointer is over pixel (x, y) of the panels' picture, or off it
// (outside the picture): its DAC entry, if any, is shown from the next frame.
EMSCRIPTEN_KEEPALIVE void unchained_session_point_at(WebSession* session, int x, int y) {
  session->inspector.point_at(x, y);
}

// The console bytes `console` (`length` of them) as UTF-8 text with LF line ends.
EMSCRIPTEN_KEEPALIVE const char* unchained_session_report_text(WebSession* session, const char* console, int length) {
  session->report = unchained::frontends::report_text({console, static_cast<std::size_t>(length)});
  return session->report.c_str();
}

// The set 1 bytes for the key at KeyboardEvent.code `code`, into `out`
// (room for 8); their count, 0 for a key the PC keyboard lacks.
EMSCRIPTEN_KEEPALIVE int unchained_key_bytes(const char* code, int pressed, std::uint8_t* out) {
  const auto bytes = unchained::frontends::scan_codes_for_code(code, pressed != 0);
  for (std::size_t i = 0; i < bytes.size(); ++i) out[i] = bytes[i];
  return static_cast<int>(bytes.size());
}

// Where a frame_width x frame_height frame goes in an output of that many
// device pixels, 4:3 or in whole multiples: x, y, width, height into `rect`.
EMSCRIPTEN_KEEPALIVE void unchained_picture_rect(int output_width, int output_height, int frame_width, int frame_height,
                                                 int integer_scale, int* rect) {
  using namespace unchained::frontends;
  const PictureRect picture = integer_scale ? integer_scaled(output_width, output_height, frame_width, frame_height)
                                            : four_by_three(output_width, output_height);
  rect[0] = picture.x;
  rect[1] = picture.y;
  rect[2] = picture.width;
  rect[3] = picture.height;
}

}  // extern "C"
