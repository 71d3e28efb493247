#include "frontends/window/window_input.h"

#include <cstdio>
#include <filesystem>

#include "frontends/common/output_file.h"
#include "frontends/common/png_writer.h"
#include "frontends/window/sdl_keymap.h"

namespace unchained::frontends {

namespace {

// The frame on show as unchained-NNNN.png in the current folder.
void screenshot(const platform::RgbImage* on_show) {
  if (!on_show) return;
  try {
    const std::filesystem::path written = write_numbered_png(".", *on_show);
    std::fprintf(stderr, "unchained: screenshot %s\n", written.filename().c_str());
  } catch (const OutputFailed& failure) {
    // The show goes on: a screenshot is the user's, not the command line's.
    std::fprintf(stderr, "unchained: screenshot: %s\n", failure.what());
  }
}

}  // namespace

bool WindowInput::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: return false;
    case SDL_WINDOWEVENT: return on_window_event(event.window);
    case SDL_KEYDOWN:
    case SDL_KEYUP: on_key(event.key); return true;
    case SDL_MOUSEMOTION: window_.update_cursor(painter_.picture(), event.motion.x, event.motion.y); return true;
    default: return true;  // the wake event among them: it only ends the wait
  }
}

bool WindowInput::take_damage() {
  const bool damaged = damaged_;
  damaged_ = false;
  return damaged;
}

bool WindowInput::on_window_event(const SDL_WindowEvent& event) {
  if (event.event == SDL_WINDOWEVENT_CLOSE) return false;
  // A new size or uncovered parts need the picture drawn again.
  if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.event == SDL_WINDOWEVENT_EXPOSED ||
      event.event == SDL_WINDOWEVENT_RESTORED) {
    damaged_ = true;
  }
  return true;
}

void WindowInput::on_key(const SDL_KeyboardEvent& key) {
  const KeyDecision decision = host_keys_.on_key(key);
  if (decision.action == HostAction::toggle_fullscreen) window_.toggle_fullscreen(painter_.picture());
  if (decision.action == HostAction::screenshot) screenshot(painter_.on_show());
  if (decision.reaches_pc) keys_.push(scan_codes_for(key.keysym.scancode, key.type == SDL_KEYDOWN));
}

}  // namespace unchained::frontends
