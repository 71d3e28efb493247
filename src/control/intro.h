#pragma once
// The whole intro over one PC: its state record and its stages, wired as
// the program's code and data would lie in memory. A fresh Intro is a
// freshly loaded program.

#include "control/exit_report.h"
#include "control/program_driver.h"
#include "control/show_state.h"
#include "input/keyboard_handler.h"
#include "loader/loader_screen.h"
#include "loader/text_squash.h"
#include "platform/platform.h"
#include "show/frame_sequencer.h"
#include "show/scene_preparation.h"
#include "show/show_steps.h"

namespace unchained {

class Intro {
 public:
  explicit Intro(platform::SoftwarePc& pc, bool content_intact = true);
  Intro(const Intro&) = delete;
  Intro& operator=(const Intro&) = delete;

  // Runs the program to its end; returns the exit code it terminated with.
  int run();

  ShowState state;
  platform::Platform pc;
  ExitReport report;
  LoaderScreen loader;
  KeyboardHandler keyboard;
  TextSquash squash;
  ScenePreparation scene;
  ShowSteps steps;
  FrameSequencer frames;
  ProgramDriver driver;
};

}  // namespace unchained
