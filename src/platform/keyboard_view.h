#pragma once
// The keyboard controller as a table: the bytes waiting in its queue with
// the times they arrived, the byte port 60h reads now, and the bytes lately
// delivered to the program's keyboard handler with the times they were.

#include <cstdint>
#include <vector>

#include "platform/frame_activity.h"
#include "platform/keyboard_controller.h"

namespace unchained::platform {

struct KeyboardView {
  std::vector<TimedByte> waiting;
  std::uint8_t current = 0;
  bool unread = false;               // not yet read from port 60h
  std::vector<TimedByte> delivered;  // oldest first; empty unless the machine is watched
};

inline KeyboardView keyboard_view(const KeyboardController& keyboard, const FrameActivity* activity) {
  KeyboardView view;
  view.current = keyboard.current_byte();
  view.unread = keyboard.has_unread_byte();
  for (const KeyboardController::Pending& byte : keyboard.pending()) view.waiting.push_back({byte.at, byte.byte});
  if (activity) view.delivered = activity->delivered();
  return view;
}

}  // namespace unchained::platform
