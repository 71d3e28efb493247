#include "frontends/window/window_frontend.h"

#include <exception>
#include <thread>

#include "frontends/inspector/layout.h"
#include "frontends/window/frame_painter.h"
#include "frontends/window/present_pacing.h"
#include "frontends/window/window_inspecting.h"
#include "frontends/window/sdl_window.h"
#include "frontends/window/window_input.h"

namespace unchained::frontends {

namespace {

WindowStart window_start(const RunOptions& options) {
  const SDL_Point inspector = options.inspect ? SDL_Point{inspector::kWidth, inspector::kHeight} : SDL_Point{0, 0};
  return {.scale = options.window_scale, .picture = inspector, .fullscreen = options.fullscreen, .verbose = options.verbose};
}

}  // namespace

// What the window thread holds: the window and its renderer, the frames
// drawn into it, the input it takes, and the pacing of its waits.
struct WindowFrontEnd::Sdl {
  Sdl(const RunOptions& options, KeyQueue& keys, InspectorCommands* inspector)
      : window(window_start(options)),
        painter(window, options.integer_scale, inspector != nullptr),
        inspector_keys(inspector ? std::make_unique<InspectorKeys>(*inspector) : nullptr),
        input(window, painter, keys, inspector_keys.get()) {}

  SdlWindow window;
  FramePainter painter;
  std::unique_ptr<InspectorKeys> inspector_keys;
  WindowInput input;
  PresentPacing pacing;
};

WindowFrontEnd::WindowFrontEnd(const RunOptions& options)
    : FrontEnd(options),
      inspecting_(inspecting(options)),
      sdl_(std::make_unique<Sdl>(options, keys_, inspector_commands())) {
  if (inspecting_) {
    auto picture = std::make_unique<inspector::Inspection>();
    inspecting_->live = picture.get();
    inspecting_->replayed.share_memo_of(*picture);  // both draw into the pictures handed to the window
    show_picture(std::move(picture));
  }
}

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
    sdl_->window.wake();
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
  if (stop_) throw platform::HostStop{stop_code()};
  handed_over(frame.number());
  keys_.take_all(key_bytes_);
  for (const std::uint8_t byte : key_bytes_) {
    keyboard.send(byte);
    if (inspecting_) inspecting_->log.sent(frame.number(), byte);
  }
  if (inspecting_) {
    present_inspected(frame);
    return;
  }
  // A frame that shows what the window shows already (a text screen that
  // stands) is neither drawn nor handed over: the window keeps its picture.
  if (frame.changed_rows(shown_).empty()) return;
  swap_pixels(frame, handing_);
  if (mailbox_.put(handing_, frame.number(), FrameMailbox::Clock::now())) sdl_->window.wake();
}

void WindowFrontEnd::hand_to_window(std::uint64_t number) {
  if (mailbox_.put(handing_, number, FrameMailbox::Clock::now())) sdl_->window.wake();
}

void WindowFrontEnd::show_window() {
  platform::RgbImage incoming;
  for (;;) {
    present_newest_frame(incoming);
    SDL_Event event;
    for (bool got = sdl_->pacing.wait_for_event(event); got; got = SDL_PollEvent(&event) != 0) {
      if (!sdl_->input.handle(event)) return;
    }
    if (machine_done_) return;
  }
}

void WindowFrontEnd::present_newest_frame(platform::RgbImage& incoming) {
  Sdl& sdl = *sdl_;
  const bool overdue = sdl.pacing.overdue();
  std::uint64_t number = 0;
  FrameMailbox::Clock::time_point handed;
  const bool have_incoming = mailbox_.take(incoming, number, handed, overdue);
  if (have_incoming) {
    sdl.pacing.took_frame(handed);
  } else if (overdue) {
    sdl.pacing.wait_to_be_woken();
  }
  // Minimised, nothing is presented: a vsync'd present could wait there
  // for a monitor refresh that never comes.
  if (sdl.window.hidden()) return;
  if (sdl.input.take_damage()) sdl.painter.redraw();
  if (have_incoming) {
    sdl.painter.show(incoming);
    if (timing_log()) timing_log()->presented(number);
  }
}

}  // namespace unchained::frontends
