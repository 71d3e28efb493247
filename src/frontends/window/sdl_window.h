#pragma once
// The window and its renderer: SDL's video subsystem, the window, and the
// renderer that presents with vsync where the driver has it, or none when
// the frames are better drawn by the CPU into the window surface (no GPU).
// Also what belongs to the window itself: being hidden, its output size,
// desktop fullscreen, the mouse cursor, and the event that wakes the
// window thread.

#include <SDL2/SDL.h>

#include <memory>

#include "frontends/window/window_layout.h"
#include "frontends/window/window_unavailable.h"

namespace unchained::frontends {

// A WindowUnavailable naming what failed and SDL's reason.
[[noreturn]] void fail_with_sdl_error(const char* what);

// Window surfaces whose pixels are laid out as the frames' 0x00RRGGBB.
bool takes_frame_pixels(const SDL_Surface* surface);

// Frees an SDL object with its own destroy function.
template <auto Destroy>
struct SdlDeleter {
  template <typename T>
  void operator()(T* object) const {
    Destroy(object);
  }
};

class SdlWindow {
 public:
  SdlWindow();  // throws WindowUnavailable; whatever was made by then is freed
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* window() const { return window_.get(); }
  SDL_Renderer* renderer() const { return renderer_.get(); }  // none: drawn into the window surface
  bool hidden() const { return SDL_GetWindowFlags(window()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN); }
  // The size drawn into, in output pixels (more than the window's on a high-density display).
  void output_size(int& width, int& height) const;

  // Any thread: wakes the window thread from its wait for events.
  void wake() const;

  void toggle_fullscreen(const PictureRect& picture);
  // In fullscreen the cursor hides over the picture; it shows over the
  // bars beside it, and always in a window.
  void update_cursor(const PictureRect& picture, int window_x, int window_y) const;

 private:
  struct Video {  // SDL's video subsystem, for as long as the window lives
    Video();
    ~Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;
  };

  Video video_;
  std::unique_ptr<SDL_Window, SdlDeleter<SDL_DestroyWindow>> window_;
  std::unique_ptr<SDL_Renderer, SdlDeleter<SDL_DestroyRenderer>> renderer_;
  Uint32 wake_event_ = 0;  // "the frame waited for is there" or "the machine has ended"
  bool fullscreen_ = false;
};

}  // namespace unchained::frontends
