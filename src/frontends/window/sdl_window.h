#pragma once
// The window and its renderer: SDL's video subsystem, the window, and the
// renderer that presents with vsync where the driver has it, or none when
// the frames are better drawn by the CPU into the window surface (no GPU).
// Also what belongs to the window itself: its size at the start, being
// hidden, its output size, desktop fullscreen, the mouse cursor, and the
// event that wakes the window thread. SDL's own messages stay off standard
// error unless asked for.

#include <SDL2/SDL.h>

#include <memory>

#include "frontends/common/picture_layout.h"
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

// How the window starts.
struct WindowStart {
  unsigned scale = 0;       // its size in multiples of 640 x 480; 0: 960 x 720
  SDL_Point picture{0, 0};  // else, if given: the size of a picture of square pixels, fitted to the display
  bool fullscreen = false;  // desktop fullscreen
  bool verbose = false;     // SDL's messages on standard error, and the driver and renderer it took
};

// The window's size out of fullscreen, in window pixels.
SDL_Point windowed_size(unsigned scale);

class SdlWindow {
 public:
  explicit SdlWindow(const WindowStart& start);  // throws WindowUnavailable; whatever was made by then is freed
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
  struct Log {  // where SDL's messages go while the window lives
    explicit Log(bool verbose);
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;
    SDL_LogOutputFunction output = nullptr;  // SDL's own, given back at the end
    void* output_data = nullptr;
  };
  struct Video {  // SDL's video subsystem, for as long as the window lives
    explicit Video(bool verbose);
    ~Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;
  };

  void enter_fullscreen();
  void leave_fullscreen();
  // Whether a window manager has put a frame around the window.
  bool framed() const;

  Log log_;
  Video video_;
  std::unique_ptr<SDL_Window, SdlDeleter<SDL_DestroyWindow>> window_;
  std::unique_ptr<SDL_Renderer, SdlDeleter<SDL_DestroyRenderer>> renderer_;
  Uint32 wake_event_ = 0;  // "the frame waited for is there" or "the machine has ended"
  bool fullscreen_ = false;
  // Without a window manager fullscreen is done by hand, and so is coming
  // back to the place and size kept here.
  bool restore_windowed_ = false;
  SDL_Rect windowed_{};
};

}  // namespace unchained::frontends
