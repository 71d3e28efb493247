#include "frontends/window_frontend.h"

#include <cstdint>

#include <SDL2/SDL.h>

#include "frontends/sdl_keymap.h"

namespace unchained::frontends {

namespace {

constexpr const char* kTitle = "unchained";
constexpr int kInitialWidth = 960;
constexpr int kInitialHeight = 720;
constexpr int kAspectWidth = 4;
constexpr int kAspectHeight = 3;
constexpr int kBytesPerPixel = 4;

[[noreturn]] void fail(const char* what) {
  throw WindowUnavailable(std::string(what) + ": " + SDL_GetError());
}

// Keys the host keeps for itself (none yet); they never reach the PC.
bool is_host_key(const SDL_KeyboardEvent&) { return false; }

// Whether this key event becomes scan code bytes for the PC. Held keys
// repeat their make codes as a PC keyboard's typematic action does, except
// Pause, which a PC keyboard never repeats.
bool reaches_pc(const SDL_KeyboardEvent& key) {
  if (is_host_key(key)) return false;
  if (key.repeat && key.keysym.scancode == SDL_SCANCODE_PAUSE) return false;
  return true;
}

// The largest 4:3 rectangle inside the output, centred; the rest stays black.
SDL_Rect letterbox(int output_width, int output_height) {
  SDL_Rect r{};
  if (output_width * kAspectHeight <= output_height * kAspectWidth) {
    r.w = output_width;
    r.h = output_width * kAspectHeight / kAspectWidth;
  } else {
    r.h = output_height;
    r.w = output_height * kAspectWidth / kAspectHeight;
  }
  r.x = (output_width - r.w) / 2;
  r.y = (output_height - r.h) / 2;
  return r;
}

}  // namespace

// Owns every SDL object the front-end makes. Opening is apart from
// construction so that an open failing halfway still runs the destructor,
// which frees what had been made.
struct WindowFrontEnd::Sdl {
  bool initialised = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int texture_width = 0;
  int texture_height = 0;

  static std::unique_ptr<Sdl> opened() {
    auto sdl = std::make_unique<Sdl>();
    sdl->open();
    return sdl;
  }

  Sdl() = default;

  void open() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) fail("cannot start SDL video");
    initialised = true;

    window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kInitialWidth,
                              kInitialHeight, SDL_WINDOW_RESIZABLE);
    if (!window) fail("cannot create the window");

    // Nearest-neighbour keeps the pixels sharp at any window size; it must
    // be set before any texture exists.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");

    // No vsync: the wall-clock pacer sets the show's pace, and the host
    // monitor's refresh rate is not the VGA's 70 Hz.
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) fail("cannot create a renderer");

    // Made now so that a renderer unable to take the pixel format fails at start-up
    // rather than mid-run.
    resize_texture(platform::kGraphicsWidth, platform::kGraphicsHeight);
  }

  ~Sdl() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (initialised) SDL_Quit();
  }

  Sdl(const Sdl&) = delete;
  Sdl& operator=(const Sdl&) = delete;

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

  void show(const platform::RgbImage& image) {
    resize_texture(image.width, image.height);
    SDL_UpdateTexture(texture, nullptr, image.pixels.data(), image.width * kBytesPerPixel);

    int output_width = 0;
    int output_height = 0;
    if (SDL_GetRendererOutputSize(renderer, &output_width, &output_height) != 0) {
      SDL_GetWindowSize(window, &output_width, &output_height);
    }
    const SDL_Rect target = letterbox(output_width, output_height);

    SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &target);
    SDL_RenderPresent(renderer);
  }
};

WindowFrontEnd::WindowFrontEnd(const RunOptions& options) : FrontEnd(options), sdl_(Sdl::opened()) {}

WindowFrontEnd::~WindowFrontEnd() = default;

void WindowFrontEnd::present(const platform::DisplayFrame& frame, platform::KeyboardLine& keyboard) {
  pacer_.wait_until(frame.time());

  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        throw platform::HostStop{0};
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) throw platform::HostStop{0};
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (!reaches_pc(event.key)) break;
        for (const std::uint8_t byte : scan_codes_for(event.key.keysym.scancode, event.type == SDL_KEYDOWN)) {
          keyboard.send(byte);
        }
        break;
      default:
        break;
    }
  }

  sdl_->show(pixels(frame));
}

}  // namespace unchained::frontends
