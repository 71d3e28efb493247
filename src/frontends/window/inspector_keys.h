#pragma once
// The inspector's keys in the window (--inspect): P pauses and resumes,
// Right and Left step one frame forward and back, ten with Shift, G opens
// a prompt for a frame to go to (digits, Backspace, Enter; Escape closes
// it). They are the window's: neither their presses nor their releases nor
// the Shift keys nor what is typed into the prompt reach the PC.

#include <SDL2/SDL_events.h>

#include <bitset>
#include <string>

#include "frontends/window/inspector_commands.h"

namespace unchained::frontends {

class InspectorKeys {
 public:
  explicit InspectorKeys(InspectorCommands& commands) : commands_(commands) {}

  // For an SDL_KEYDOWN or SDL_KEYUP event: true if it is the inspector's.
  bool on_key(const SDL_KeyboardEvent& key);
  // The pointer over the inspector's picture, in its pixels (or outside it).
  void on_pointer(int x, int y, bool over_picture);

 private:
  bool on_press(const SDL_KeyboardEvent& key);
  bool on_prompt_key(SDL_Scancode code);
  void prompt_changed() { commands_.push(InspectorCommand::prompt_text("go to frame: " + typed_ + "_")); }

  InspectorCommands& commands_;
  std::bitset<SDL_NUM_SCANCODES> held_;  // the inspector's keys now down
  bool prompting_ = false;
  std::string typed_;
  std::optional<unsigned> hovered_;
};

}  // namespace unchained::frontends
