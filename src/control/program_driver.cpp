/*
 * Carries the run from start-up to DOS through functions that never return, each looping or
 * handing over to the next until pc_.terminate ends the program. The stages meet in state_:
 * FadeLevel links the show loop to the fade-out, and exit_message is what finish_program prints.
 * Interrupts stay off until the keyboard handler is installed.
 */
#include "control/program_driver.h"

namespace unchained {

ProgramDriver::ProgramDriver(platform::PcOperations& pc, ShowState& state, const IntroContent& content,
                             IntroStages stages, bool content_intact)
    : pc_(pc), state_(state), content_(content), stages_(stages), content_intact_(content_intact) {
  // A view, not a copy: format_report fills the same array later, and its digits then appear in
  // the message.
  state_.exit_message = stages_.report.report();
}

bool ProgramDriver::display_is_vga(platform::DisplayCombination answer) {
  return answer.status == 0x1A && answer.active_display >= 0x07 && answer.active_display != 0xFF;
}

void ProgramDriver::run_program() {
  pc_.disable_interrupts();
  stages_.report.capture_snapshot();
  if (!display_is_vga(pc_.vga_display_combination())) exit_without_vga();
  stages_.loader.show_loader_screen();  // interrupts still off: it polls the keyboard itself
  stages_.keyboard.install_keyboard_handler();
  pc_.enable_interrupts();
  stages_.squash.squash_text_screen();
  if (!content_intact_) {
    state_.exit_message = content_.IntegrityFailureText;
    finish_program();
  }
  stages_.scene.prepare_scene();
  run_show_loop();
}

void ProgramDriver::run_show_loop() {
  for (;;) {
    stages_.frames.draw_frame();
    if (state_.FadeLevel < kFullFade) ++state_.FadeLevel;
    if (stages_.keyboard.dispatch_keys()) run_fade_out();
  }
}

void ProgramDriver::run_fade_out() {
  for (;;) {
    stages_.frames.draw_frame();
    // Tested after drawing, so the black frame is shown too: from level 63 the fade takes 64
    // frames.
    if (state_.FadeLevel == 0) finish_program();
    --state_.FadeLevel;
  }
}

void ProgramDriver::finish_program() {
  stages_.report.format_report();
  // The mode set clears the screen, so it has to come before the message.
  pc_.vga_set_mode(0x03);
  pc_.print_dollar_string(state_.exit_message);
  stages_.keyboard.restore_keyboard_handler();
  pc_.terminate(0);
}

void ProgramDriver::exit_without_vga() {
  pc_.enable_interrupts();
  pc_.print_dollar_string(content_.NoVgaMessage);
  pc_.terminate(0);
}

}  // namespace unchained
