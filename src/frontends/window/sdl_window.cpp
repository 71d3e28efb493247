#include "frontends/window/sdl_window.h"

#include <SDL2/SDL_opengl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "frontends/window/video_driver.h"
#include "platform/vga/display_aspect.h"

namespace unchained::frontends {

namespace {

constexpr const char* kTitle = "unchained";
// 640 x 480, the 4:3 the show's pixels make on the monitor; 1.5 times it
// unless --scale says otherwise.
constexpr int kScaleWidth = 640;
constexpr int kScaleHeight = kScaleWidth * platform::kDisplayAspect.height / platform::kDisplayAspect.width;
constexpr int kDefaultWidth = kScaleWidth * 3 / 2;
constexpr int kDefaultHeight = kScaleHeight * 3 / 2;

void discard_message(void*, int, SDL_LogPriority, const char*) {}

// Whether the renderer draws with the CPU: SDL's software renderer, or
// OpenGL on Mesa's software rasterisers (a machine without a GPU, Xvfb).
bool draws_without_gpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if (info.flags & SDL_RENDERER_SOFTWARE) return true;
  const std::string name = info.name ? info.name : "";
  if (name.rfind("opengl", 0) != 0) return false;
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* gl_renderer = get_string ? get_string(GL_RENDERER) : nullptr;
  if (!gl_renderer) return false;
  const std::string gl(reinterpret_cast<const char*>(gl_renderer));
  return gl.find("llvmpipe") != std::string::npos || gl.find("softpipe") != std::string::npos;
}

// Vsync where the driver has it, against tearing: presenting then waits
// for the monitor, but only on the window's thread, and the machine's
// thread keeps to the wall clock. Without it every new frame is presented
// as it comes, at the machine's pace.
SDL_Renderer* create_renderer(SDL_Window* window) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) fail_with_sdl_error("cannot create a renderer");
  return renderer;
}

// For --verbose: which driver SDL took and how the frames reach the window.
void say_how_it_draws(SDL_Renderer* renderer) {
  std::string how = "drawn by the CPU into the window surface";
  SDL_RendererInfo info{};
  if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
    how = std::string("renderer ") + (info.name ? info.name : "?") +
          ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? " with vsync" : " without vsync");
  }
  std::fprintf(stderr, "unchained: SDL video driver %s, %s\n", SDL_GetCurrentVideoDriver(), how.c_str());
}

}  // namespace

void fail_with_sdl_error(const char* what) { throw WindowUnavailable(std::string(what) + ": " + SDL_GetError()); }

bool takes_frame_pixels(const SDL_Surface* surface) {
  if (!surface) return false;
  const Uint32 format = surface->format->format;
  return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

SDL_Point windowed_size(unsigned scale) {
  if (scale == 0) return {kDefaultWidth, kDefaultHeight};
  return {kScaleWidth * static_cast<int>(scale), kScaleHeight * static_cast<int>(scale)};
}

SdlWindow::Log::Log(bool verbose) {
  SDL_LogGetOutputFunction(&output, &output_data);
  if (verbose) {
    SDL_LogSetAllPriority(SDL_LOG_PRIORITY_VERBOSE);
  } else {
    SDL_LogSetOutputFunction(discard_message, nullptr);
  }
}

SdlWindow::Log::~Log() {
  SDL_LogResetPriorities();
  SDL_LogSetOutputFunction(output, output_data);
}

SdlWindow::Video::Video(bool verbose) {
  // Nearest-neighbour keeps the pixels sharp at any window size; it must
  // be set before any texture exists.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // A software renderer's window surface otherwise goes through OpenGL,
  // which without a GPU costs far more than the copy it saves.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // SIGINT and SIGTERM are the front-end's (stop_signals.h), which stops the
  // run with their exit code; SDL would make them a quit, exit code 0.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!asked_drivers(process_environment).empty()) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) fail_with_sdl_error("cannot start SDL video");
    return;
  }
  // Only the drivers that show a window: where none of them starts there
  // is no display, however SDL would have carried on.
  std::vector<std::string> compiled;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) compiled.emplace_back(SDL_GetVideoDriver(i));
  const std::string drivers = drivers_to_try(compiled, process_environment);
  if (verbose) std::fprintf(stderr, "unchained: SDL video drivers to try: %s\n", drivers.c_str());
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
  if (drivers.empty() || SDL_Init(SDL_INIT_VIDEO) != 0) throw WindowUnavailable(no_display_reason(process_environment));
}

SdlWindow::Video::~Video() { SDL_Quit(); }

// A picture's own size, or smaller to fit the display's usable part with
// room for a window manager's frame.
SDL_Point fitted_to_display(SDL_Point picture) {
  constexpr int kFrameWidth = 16;
  constexpr int kFrameHeight = 48;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= kFrameWidth || usable.h <= kFrameHeight) {
    return picture;
  }
  const double fit = std::min({1.0, static_cast<double>(usable.w - kFrameWidth) / picture.x,
                               static_cast<double>(usable.h - kFrameHeight) / picture.y});
  return {static_cast<int>(picture.x * fit), static_cast<int>(picture.y * fit)};
}

SdlWindow::SdlWindow(const WindowStart& start) : log_(start.verbose), video_(start.verbose) {
  const SDL_Point size = start.scale == 0 && start.picture.x > 0 ? fitted_to_display(start.picture)
                                                                 : windowed_size(start.scale);
  windowed_ = {static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), size.x, size.y};
  SDL_Rect place = windowed_;
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (start.fullscreen) {
    // Made the display's size, as a fullscreen window without a window
    // manager has to be; the windowed size is what it comes back to.
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(0, &bounds) == 0) place = bounds;
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    fullscreen_ = true;
    restore_windowed_ = true;
  }
  window_.reset(SDL_CreateWindow(kTitle, place.x, place.y, place.w, place.h, flags));
  if (!window_) fail_with_sdl_error("cannot create the window");
  renderer_.reset(create_renderer(window()));
  // Without a GPU the frames are scaled into the window surface by the
  // CPU, which costs a fraction of SDL's software renderer.
  if (draws_without_gpu(renderer()) && takes_frame_pixels(SDL_GetWindowSurface(window()))) renderer_.reset();
  if (start.verbose) say_how_it_draws(renderer());
  wake_event_ = SDL_RegisterEvents(1);
  if (wake_event_ == static_cast<Uint32>(-1)) fail_with_sdl_error("cannot register an event");
}

void SdlWindow::output_size(int& width, int& height) const {
  if (!renderer() || SDL_GetRendererOutputSize(renderer(), &width, &height) != 0) {
    SDL_GetWindowSize(window(), &width, &height);
  }
}

void SdlWindow::wake() const {
  SDL_Event event{};
  event.type = wake_event_;
  SDL_PushEvent(&event);
}

void SdlWindow::toggle_fullscreen(const PictureRect& picture) {
  if (fullscreen_) {
    leave_fullscreen();
  } else {
    enter_fullscreen();
  }
  int x = 0;
  int y = 0;
  SDL_GetMouseState(&x, &y);
  update_cursor(picture, x, y);
}

// Desktop fullscreen is the window manager's to carry out. Without one (a
// bare X server) the window would keep its size while SDL lays the picture
// out for the whole display, and it would be clipped; so a window that no
// manager has framed is first moved and sized to the display itself, and
// given back its place and size afterwards.
void SdlWindow::enter_fullscreen() {
  restore_windowed_ = !framed();
  SDL_Rect bounds{};
  if (restore_windowed_ && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window()), &bounds) == 0) {
    SDL_GetWindowPosition(window(), &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window(), &windowed_.w, &windowed_.h);
    SDL_SetWindowPosition(window(), bounds.x, bounds.y);
    SDL_SetWindowSize(window(), bounds.w, bounds.h);
  }
  fullscreen_ = SDL_SetWindowFullscreen(window(), SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
  if (!fullscreen_) leave_fullscreen();  // refused: back to the window as it was
}

void SdlWindow::leave_fullscreen() {
  if (SDL_SetWindowFullscreen(window(), 0) != 0) return;
  fullscreen_ = false;
  if (!restore_windowed_) return;
  SDL_SetWindowSize(window(), windowed_.w, windowed_.h);
  SDL_SetWindowPosition(window(), windowed_.x, windowed_.y);
}

bool SdlWindow::framed() const {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  return SDL_GetWindowBordersSize(window(), &top, &left, &bottom, &right) == 0 && (top | left | bottom | right) != 0;
}

void SdlWindow::update_cursor(const PictureRect& picture, int window_x, int window_y) const {
  bool over_picture = false;
  if (fullscreen_) {
    int window_width = 0;
    int window_height = 0;
    int output_width = 0;
    int output_height = 0;
    SDL_GetWindowSize(window(), &window_width, &window_height);
    output_size(output_width, output_height);
    if (window_width > 0 && window_height > 0) {
      over_picture = picture.contains(window_x * output_width / window_width, window_y * output_height / window_height);
    }
  }
  SDL_ShowCursor(over_picture ? SDL_DISABLE : SDL_ENABLE);
}

}  // namespace unchained::frontends
