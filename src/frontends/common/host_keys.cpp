#include "frontends/common/host_keys.h"

namespace unchained::frontends {

namespace {

HostAction action_of_press(const SDL_Keysym& key) {
  switch (key.scancode) {
    case SDL_SCANCODE_F11: return HostAction::toggle_fullscreen;
    case SDL_SCANCODE_F12: return HostAction::screenshot;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return (key.mod & KMOD_ALT) ? HostAction::toggle_fullscreen : HostAction::none;
    default: return HostAction::none;
  }
}

}  // namespace

KeyDecision HostKeys::on_key(const SDL_KeyboardEvent& key) {
  const SDL_Scancode code = key.keysym.scancode;
  if (code < 0 || code >= SDL_NUM_SCANCODES) return {};
  if (key.type == SDL_KEYUP) {
    if (!held_.test(code)) return {};
    held_.reset(code);
    return {false, HostAction::none};
  }
  if (held_.test(code)) return {false, HostAction::none};  // the host key's own repeats
  // A repeat of a key that went to the PC stays the PC's, Alt or not.
  // Pause is never repeated: a PC keyboard gives it no typematic action.
  if (key.repeat) return {code != SDL_SCANCODE_PAUSE, HostAction::none};
  const HostAction action = action_of_press(key.keysym);
  if (action == HostAction::none) return {};
  held_.set(code);
  return {false, action};
}

}  // namespace unchained::frontends
