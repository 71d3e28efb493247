#include "frontends/window/window_frontend.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <thread>
#include <utility>

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>

#include "frontends/common/host_keys.h"
#include "frontends/common/picture_scaler.h"
#include "frontends/common/png_writer.h"
#include "frontends/window/sdl_keymap.h"
#include "frontends/window/window_layout.h"

namespace unchained::frontends {

namespace {

constexpr const char* kTitle = "unchained";
constexpr int kInitialWidth = 960;
constexpr int kInitialHeight = 720;
constexpr int kBytesPerPixel = 4;

[[noreturn]] void fail(const char* what) {
  throw WindowUnavailable(std::string(what) + ": " + SDL_GetError());
}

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

// Window surfaces whose pixels are laid out as the frames' 0x00RRGGBB.
bool takes_frame_pixels(const SDL_Surface* surface) {
  if (!surface) return false;
  const Uint32 format = surface->format->format;
  return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace

// Owns every SDL object the front-end makes, and what the window thread
// knows: the frame on show, fullscreen, the host keys held. Opening is
// apart from construction so that an open failing halfway still runs the
// destructor, which frees what had been made.
struct WindowFrontEnd::Sdl {
  bool initialised = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int texture_width = 0;
  int texture_height = 0;
  // Without a GPU the frames are scaled into the window surface here,
  // which costs a fraction of SDL's software renderer: only the rows that
  // changed are scaled, and only they are sent to the display server.
  bool draws_itself = false;
  PictureScaler scaler;
  const SDL_Surface* drawn_surface = nullptr;  // the surface and picture last drawn in full
  PictureRect drawn_picture;
  bool whole_window = true;  // the bars need drawing again too
  std::vector<SDL_Rect> changed_rects;
  Uint32 wake_event = 0;  // "the frame waited for is there" or "the machine has ended"
  bool integer_scale = false;
  bool fullscreen = false;
  PictureRect picture;  // where the last present put the picture, in output pixels
  HostKeys host_keys;
  platform::RgbImage frame;  // the frame on show
  std::uint64_t frame_number = 0;
  bool have_frame = false;

  static std::unique_ptr<Sdl> opened(bool integer_scale) {
    auto sdl = std::make_unique<Sdl>();
    sdl->integer_scale = integer_scale;
    sdl->open();
    return sdl;
  }

  Sdl() = default;

  void open() {
    // Nearest-neighbour keeps the pixels sharp at any window size; it must
    // be set before any texture exists.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // A software renderer's window surface otherwise goes through OpenGL,
    // which without a GPU costs far more than the copy it saves.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) fail("cannot start SDL video");
    initialised = true;

    window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kInitialWidth,
                              kInitialHeight, SDL_WINDOW_RESIZABLE);
    if (!window) fail("cannot create the window");

    // Vsync where the driver has it, against tearing: presenting then waits
    // for the monitor, but only on this thread, and the machine's thread
    // keeps to the wall clock. Without it every new frame is presented as
    // it comes, at the machine's pace.
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) fail("cannot create a renderer");
    if (draws_without_gpu(renderer) && takes_frame_pixels(SDL_GetWindowSurface(window))) {
      SDL_DestroyRenderer(renderer);
      renderer = nullptr;
      draws_itself = true;
    }

    wake_event = SDL_RegisterEvents(1);
    if (wake_event == static_cast<Uint32>(-1)) fail("cannot register an event");

    // Made now so that a renderer unable to take the pixel format fails at start-up
    // rather than mid-run.
    if (renderer) resize_texture(platform::kGraphicsWidth, platform::kGraphicsHeight);
  }

  ~Sdl() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (initialised) SDL_Quit();
  }

  Sdl(const Sdl&) = delete;
  Sdl& operator=(const Sdl&) = delete;

  // Any thread: SDL's event queue is safe to push to.
  void wake() const {
    SDL_Event event{};
    event.type = wake_event;
    SDL_PushEvent(&event);
  }

  bool hidden() const { return SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN); }

  // Frames change size when the program switches between text and graphics.
  void resize_texture(int width, int height) {
    if (texture && texture_width == width && texture_height == height) return;
    if (texture) SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture) {
      texture_width = texture_height = 0;
      fail("cannot create a texture");
    }
    texture_width = width;
    texture_height = height;
  }

  void output_size(int& width, int& height) const {
    if (!renderer || SDL_GetRendererOutputSize(renderer, &width, &height) != 0) SDL_GetWindowSize(window, &width, &height);
  }

  PictureRect layout(int output_width, int output_height, const platform::RgbImage& image) const {
    return integer_scale ? integer_scaled(output_width, output_height, image.width, image.height)
                         : four_by_three(output_width, output_height);
  }

  // Draws `next` and makes it the frame on show; `next` gets the old one's storage.
  void show(platform::RgbImage& next, std::uint64_t number) {
    draw(next, have_frame ? &frame : nullptr);
    std::swap(frame, next);
    frame_number = number;
    have_frame = true;
  }

  // Draws the frame on show again, bars and all.
  void redraw() {
    if (!have_frame) return;
    whole_window = true;
    draw(frame, nullptr);
  }

  void draw(const platform::RgbImage& image, const platform::RgbImage* on_show) {
    if (draws_itself) {
      draw_into_surface(image, on_show);
      return;
    }
    resize_texture(image.width, image.height);
    SDL_UpdateTexture(texture, nullptr, image.pixels.data(), image.width * kBytesPerPixel);
    int output_width = 0;
    int output_height = 0;
    output_size(output_width, output_height);
    picture = layout(output_width, output_height, image);
    const SDL_Rect target{picture.x, picture.y, picture.width, picture.height};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &target);
    SDL_RenderPresent(renderer);
  }

  void draw_into_surface(const platform::RgbImage& image, const platform::RgbImage* on_show) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);  // a new one after a resize
    if (!takes_frame_pixels(surface)) fail("cannot draw into the window");
    picture = layout(surface->w, surface->h, image);
    if (surface != drawn_surface || !(picture == drawn_picture)) whole_window = true;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) fail("cannot draw into the window");
    if (whole_window) SDL_FillRect(surface, nullptr, 0);
    auto* origin = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(picture.y) * surface->pitch +
                   static_cast<std::size_t>(picture.x) * kBytesPerPixel;
    const std::vector<RowBand>& bands =
        scaler.draw(image, whole_window ? nullptr : on_show, reinterpret_cast<std::uint32_t*>(origin),
                    static_cast<std::size_t>(surface->pitch), picture.width, picture.height);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (whole_window) {
      SDL_UpdateWindowSurface(window);
    } else if (!bands.empty()) {
      // Only what changed goes to the display.
      changed_rects.clear();
      for (const RowBand& band : bands) {
        changed_rects.push_back({picture.x, picture.y + band.first, picture.width, band.end - band.first});
      }
      SDL_UpdateWindowSurfaceRects(window, changed_rects.data(), static_cast<int>(changed_rects.size()));
    }
    drawn_surface = surface;
    drawn_picture = picture;
    whole_window = false;
  }

  void toggle_fullscreen() {
    if (SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
    fullscreen = !fullscreen;
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    update_cursor(x, y);
  }

  // In fullscreen the cursor hides over the picture; it shows over the
  // bars beside it, and always in a window.
  void update_cursor(int window_x, int window_y) const {
    bool over_picture = false;
    if (fullscreen) {
      int window_width = 0;
      int window_height = 0;
      int output_width = 0;
      int output_height = 0;
      SDL_GetWindowSize(window, &window_width, &window_height);
      output_size(output_width, output_height);
      if (window_width > 0 && window_height > 0) {
        over_picture = picture.contains(window_x * output_width / window_width, window_y * output_height / window_height);
      }
    }
    SDL_ShowCursor(over_picture ? SDL_DISABLE : SDL_ENABLE);
  }

  void screenshot() const {
    if (!have_frame) return;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    const auto written = error ? std::nullopt : write_numbered_png(folder, frame);
    if (written) {
      std::fprintf(stderr, "unchained: screenshot %s\n", written->filename().c_str());
    } else {
      std::fprintf(stderr, "unchained: cannot write a screenshot in %s\n", folder.c_str());
    }
  }
};

WindowFrontEnd::WindowFrontEnd(const RunOptions& options)
    : FrontEnd(options), sdl_(Sdl::opened(options.integer_scale)) {}

WindowFrontEnd::~WindowFrontEnd() = default;

int WindowFrontEnd::drive(const std::function<int()>& machine) {
  int exit_code = 0;
  std::exception_ptr machine_failure;
  std::thread worker([&] {
    try {
      exit_code = machine();
    } catch (...) {
      machine_failure = std::current_exception();
    }
    machine_done_ = true;
    sdl_->wake();
  });
  std::exception_ptr window_failure;
  try {
    show_window();
  } catch (...) {
    window_failure = std::current_exception();
  }
  // The machine stops at its next retrace, if it has not ended already.
  stop_ = true;
  worker.join();
  if (window_failure) std::rethrow_exception(window_failure);
  if (machine_failure) std::rethrow_exception(machine_failure);
  return exit_code;
}

void WindowFrontEnd::present(const platform::DisplayFrame& frame, platform::KeyboardLine& keyboard) {
  pacer_.wait_until(frame.time());
  // The window has been closed: the run stops here, at a retrace, and the
  // stop unwinds the machine back to run_machine (run.cpp).
  if (stop_) throw platform::HostStop{0};
  handed_over(frame.number());
  keys_.take_all(key_bytes_);
  for (const std::uint8_t byte : key_bytes_) keyboard.send(byte);
  swap_pixels(frame, handing_);
  if (mailbox_.put(handing_, frame.number(), FrameMailbox::Clock::now())) sdl_->wake();
}

void WindowFrontEnd::show_window() {
  using Clock = FrameMailbox::Clock;
  // When the next frame should be in the mailbox: a frame period after the
  // last, with a little slack for the machine thread's sleep to end.
  const auto frame_period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / platform::kFramesPerSecond));
  constexpr auto kSlack = std::chrono::milliseconds(1);

  Sdl& sdl = *sdl_;
  platform::RgbImage incoming;
  std::uint64_t incoming_number = 0;
  bool damaged = false;         // the window needs drawing again in full
  bool woken_for_frame = true;  // no frame is due by the clock: sleep until woken
  Clock::time_point due{};

  // False once the window has been closed.
  const auto handle = [&](const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        return false;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
        // A new size or uncovered parts need the picture drawn again.
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_RESTORED) {
          damaged = true;
        }
        return true;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const KeyDecision decision = sdl.host_keys.on_key(event.key);
        if (decision.action == HostAction::toggle_fullscreen) sdl.toggle_fullscreen();
        if (decision.action == HostAction::screenshot) sdl.screenshot();
        if (decision.reaches_pc) keys_.push(scan_codes_for(event.key.keysym.scancode, event.type == SDL_KEYDOWN));
        return true;
      }
      case SDL_MOUSEMOTION:
        sdl.update_cursor(event.motion.x, event.motion.y);
        return true;
      default:
        return true;
    }
  };

  for (;;) {
    Clock::time_point handed;
    const bool overdue = woken_for_frame || Clock::now() >= due;
    const bool have_incoming = mailbox_.take(incoming, incoming_number, handed, overdue);
    if (have_incoming) {
      due = handed + frame_period + kSlack;
      woken_for_frame = false;
    } else if (overdue) {
      woken_for_frame = true;  // the machine wakes this thread with its next frame
    }
    // Minimised, nothing is presented: a vsync'd present could wait there
    // for a monitor refresh that never comes.
    if (!sdl.hidden()) {
      if (damaged) {
        sdl.redraw();
        damaged = false;
      }
      if (have_incoming) {
        sdl.show(incoming, incoming_number);
        if (timing_log()) timing_log()->presented(incoming_number);
      }
    }

    SDL_Event event;
    int got = 0;
    if (woken_for_frame) {
      got = SDL_WaitEvent(&event);
      if (!got) fail("cannot wait for events");
    } else {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now()).count();
      got = SDL_WaitEventTimeout(&event, left > 0 ? static_cast<int>(left) : 0);
    }
    for (; got; got = SDL_PollEvent(&event)) {
      if (!handle(event)) return;
    }
    if (machine_done_) return;
  }
}

}  // namespace unchained::frontends
