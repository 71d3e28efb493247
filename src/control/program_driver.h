#pragma once
// The program's one flow of control: start-up, the display test, the
// loader, the squash, the show with its fade-in, the fade-out, and the
// return to DOS with the exit message.

#include "control/exit_report.h"
#include "input/keyboard_handler.h"
#include "loader/loader_screen.h"
#include "loader/text_squash.h"
#include "platform/pc_operations.h"
#include "shared/show_state.h"
#include "show/frame_sequencer.h"
#include "show/scene_preparation.h"

namespace unchained {

struct IntroStages {
  ExitReport& report;
  LoaderScreen& loader;
  KeyboardHandler& keyboard;
  TextSquash& squash;
  ScenePreparation& scene;
  FrameSequencer& frames;
};

class ProgramDriver {
 public:
  static constexpr std::uint8_t kFullFade = 63;

  // Sets exit_message to the exit report: the message a run starts with.
  ProgramDriver(platform::PcOperations& pc, ShowState& state, const IntroContent& content, IntroStages stages,
                bool content_intact);

  [[noreturn]] void run_program();

  // The display test: a VGA-class adapter answers 1Ah and a display code
  // from 07h up, FFh meaning none was recognised.
  static bool display_is_vga(platform::DisplayCombination answer);

 private:
  [[noreturn]] void run_show_loop();
  [[noreturn]] void run_fade_out();
  [[noreturn]] void finish_program();
  [[noreturn]] void exit_without_vga();

  platform::PcOperations& pc_;
  ShowState& state_;
  const IntroContent& content_;
  IntroStages stages_;
  bool content_intact_;
};

}  // namespace unchained
