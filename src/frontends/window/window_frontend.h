#pragma once
// The window front-end (SDL2). The PC and the program run on a thread of
// their own, paced by the wall clock to the display's 70.086 Hz; the
// calling thread owns SDL: it takes host events, sends key bytes (scan code
// set 1) back to the PC, and presents the newest display frame, with vsync
// where the driver has it. The monitor's rate therefore never paces the
// show, and neither does anything the window does: resizing, fullscreen,
// minimising (then nothing is presented, and the show goes on).
//
// The picture is 4:3 and sharp (nearest sampling), or with --integer-scale
// whole multiples of the frame's pixels; Alt+Enter and F11 toggle desktop
// fullscreen, F12 writes a screenshot; over the picture in fullscreen the
// mouse cursor hides. Closing the window ends the run with exit code 0.
//
// With --inspect the window shows the inspector's picture of each frame in
// its own shape, and its keys control time (window_inspector.cpp).

#include <atomic>
#include <memory>
#include <vector>

#include "frontends/common/frame_handover.h"
#include "frontends/common/frontend.h"
#include "frontends/common/wall_clock_pacer.h"
#include "frontends/window/inspector_commands.h"
#include "frontends/window/window_unavailable.h"

namespace unchained::frontends {

class WindowFrontEnd final : public FrontEnd {
 public:
  explicit WindowFrontEnd(const RunOptions& options);  // throws WindowUnavailable
  ~WindowFrontEnd() override;

  // Runs `machine` on its own thread and shows the window until the
  // machine ends or the window is closed; the machine's exit code.
  int drive(const std::function<int()>& machine) override;

 protected:
  // On the machine's thread, at every retrace.
  void present(const platform::DisplayFrame& frame, platform::KeyboardLine& keyboard) override;
  // The final screen stays on show until a key or the window's close.
  Tail tail() const override { return options().exit_at_end ? Tail{} : Tail{0, true}; }

 private:
  struct Sdl;
  struct Inspecting;
  void show_window();
  void present_newest_frame(platform::RgbImage& incoming);
  // With --inspect (window_inspector.cpp).
  static std::unique_ptr<Inspecting> inspecting(const RunOptions& options);
  InspectorCommands* inspector_commands();
  void present_inspected(const platform::DisplayFrame& frame);
  void carry_out(const platform::DisplayFrame& frame, const InspectorCommand& command);
  void go_to(const platform::DisplayFrame& frame, std::uint64_t target);
  void show_inspected(const platform::DisplayFrame& frame);
  // The picture in handing_ to the window thread, as frame `number`.
  void hand_to_window(std::uint64_t number);

  KeyQueue keys_;  // to the machine thread, from the window's input
  std::unique_ptr<Inspecting> inspecting_;  // with --inspect
  std::unique_ptr<Sdl> sdl_;  // the window thread's, but for waking it
  WallClockPacer pacer_;
  FrameMailbox mailbox_;
  std::vector<std::uint8_t> key_bytes_;  // the machine thread's
  platform::RgbImage handing_;           // the machine thread's, on its way to the mailbox
  platform::ShownPicture shown_;         // the machine thread's: what the window was last handed
  std::atomic<bool> stop_{false};        // the window has been closed
  std::atomic<bool> machine_done_{false};
};

}  // namespace unchained::frontends
