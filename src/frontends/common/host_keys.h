#pragma once
// The keys the window keeps for the host: F11 and Alt+Enter toggle
// fullscreen, F12 takes a screenshot. They never reach the PC, neither
// their press nor their release nor their repeats; a key is the host's by
// how it was pressed, so Enter let go after Alt still ends as it began.

#include <bitset>

#include <SDL2/SDL_events.h>

namespace unchained::frontends {

enum class HostAction { none, toggle_fullscreen, screenshot };

struct KeyDecision {
  bool reaches_pc = true;
  HostAction action = HostAction::none;
};

class HostKeys {
 public:
  // For an SDL_KEYDOWN or SDL_KEYUP event.
  KeyDecision on_key(const SDL_KeyboardEvent& key);

 private:
  std::bitset<SDL_NUM_SCANCODES> held_;  // host keys now down
};

}  // namespace unchained::frontends
