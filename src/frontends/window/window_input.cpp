#include "frontends/window/window_input.h"

#include <cstdio>
#include <filesystem>

#include "frontends/common/output_file.h"
#include "frontends/common/png_writer.h"
#include "frontends/window/sdl_keymap.h"

namespace unchained::frontends {

namespace {

// The frame on show as unchained-NNNN.png in the current folder: at 4:3,
// or as drawn if it is a picture of square pixels (the inspector's).
void screenshot(const platform::RgbImage* on_show, bool square_pixels) {
  if (!on_show) return;
  try {
    const std::filesystem::path written = write_numbered_png(".", *on_show, pixel_density(*on_show, square_pixels));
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
    case SDL_MOUSEMOTION: on_pointer(event.motion.x, event.motion.y); return true;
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

void WindowInput::on_pointer(int window_x, int window_y) {
  window_.update_cursor(painter_.picture(), window_x, window_y);
  const platform::RgbImage* on_show = painter_.on_show();
  if (!inspector_ || !on_show) return;
  // Window pixels to output pixels (a high-density display has more), to
  // the picture's own.
  int window_width = 0;
  int window_height = 0;
  int output_width = 0;
  int output_height = 0;
  SDL_GetWindowSize(window_.window(), &window_width, &window_height);
  window_.output_size(output_width, output_height);
  const PictureRect& picture = painter_.picture();
  if (window_width <= 0 || window_height <= 0 || picture.width <= 0 || picture.height <= 0) return;
  const int x = window_x * output_width / window_width;
  const int y = window_y * output_height / window_height;
  inspector_->on_pointer((x - picture.x) * on_show->width / picture.width,
                         (y - picture.y) * on_show->height / picture.height, picture.contains(x, y));
}

void WindowInput::on_key(const SDL_KeyboardEvent& key) {
  if (inspector_ && inspector_->on_key(key)) return;
  const KeyDecision decision = host_keys_.on_key(key);
  if (decision.action == HostAction::toggle_fullscreen) window_.toggle_fullscreen(painter_.picture());
  if (decision.action == HostAction::screenshot) screenshot(painter_.on_show(), inspector_ != nullptr);
  if (decision.reaches_pc) keys_.push(scan_codes_for(key.keysym.scancode, key.type == SDL_KEYDOWN));
}

}  // namespace unchained::frontends
