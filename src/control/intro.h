#pragma once
// The whole intro over one PC: its loaded content, its state record and its
// stages, wired as the program's code and data lie in memory. A fresh Intro
// is a freshly loaded program.

#include "content/intro_content.h"
#include "control/exit_report.h"
#include "control/intro_view.h"
#include "control/program_driver.h"
#include "input/keyboard_handler.h"
#include "loader/loader_screen.h"
#include "loader/text_squash.h"
#include "platform/pc_operations.h"
#include "shared/show_state.h"
#include "show/frame_sequencer.h"
#include "show/glyph_scroller.h"
#include "show/palette_composer.h"
#include "show/scene_preparation.h"
#include "show/water_reflection.h"

namespace unchained {

class Intro {
 public:
  explicit Intro(platform::SoftwarePc& machine, const IntroContent& image = built_in_content());
  Intro(const Intro&) = delete;
  Intro& operator=(const Intro&) = delete;

  // Runs the program to its end; returns the exit code it terminated with.
  // A stop from the front-end (platform::HostStop) passes through; the
  // intro is then only destroyed, never run again.
  int run();

  // The state for an inspector to show; the one way a front-end sees it.
  IntroView view() const { return {state, keyboard.key_states()}; }

  const IntroContent content;  // the program's own copy, checked as loaded; never written
  ShowState state;
  platform::PcOperations pc;
  ExitReport report;
  LoaderScreen loader;
  KeyboardHandler keyboard;
  TextSquash squash;
  ScenePreparation scene;
  GlyphScroller scroller;
  WaterReflection reflection;
  PaletteComposer composer;
  FrameSequencer frames;
  ProgramDriver driver;
};

}  // namespace unchained
