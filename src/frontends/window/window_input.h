#pragma once
// What the window's events do: closing ends the run; a new size or an
// uncovered window needs the picture drawn again; the host's own keys
// toggle fullscreen or take a screenshot; every other key goes to the PC
// as its scan code set 1 bytes; the mouse shows or hides the cursor.

#include <SDL2/SDL.h>

#include "frontends/common/frame_handover.h"
#include "frontends/common/host_keys.h"
#include "frontends/window/frame_painter.h"
#include "frontends/window/inspector_keys.h"
#include "frontends/window/sdl_window.h"

namespace unchained::frontends {

class WindowInput {
 public:
  // With `inspector` (--inspect), its keys and the pointer over the
  // picture go to it first.
  WindowInput(SdlWindow& window, const FramePainter& painter, KeyQueue& keys, InspectorKeys* inspector = nullptr)
      : window_(window), painter_(painter), keys_(keys), inspector_(inspector) {}

  // False once the window has been closed.
  bool handle(const SDL_Event& event);
  // Whether the window needs drawing again in full; asking clears it.
  bool take_damage();

 private:
  bool on_window_event(const SDL_WindowEvent& event);
  void on_key(const SDL_KeyboardEvent& key);
  void on_pointer(int window_x, int window_y);

  SdlWindow& window_;
  const FramePainter& painter_;
  KeyQueue& keys_;
  InspectorKeys* inspector_;
  HostKeys host_keys_;
  bool damaged_ = false;
};

}  // namespace unchained::frontends
