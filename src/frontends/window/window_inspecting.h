#pragma once
// What the window keeps while it inspects (--inspect), on the machine
// thread but for the command queue, which the window thread fills.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontends/common/replay.h"
#include "frontends/inspector/inspection.h"
#include "frontends/window/inspector_commands.h"
#include "frontends/window/window_frontend.h"

namespace unchained::frontends {

struct WindowFrontEnd::Inspecting {
  explicit Inspecting(const RunOptions& options) : log(options.keys) {}

  inspector::Inspection* live = nullptr;  // the front-end's picture, of the live run's frames
  inspector::Inspection replayed;         // of the frame replayed last
  KeyLog log;
  InspectorCommands commands;
  std::vector<InspectorCommand> taken;
  bool paused = false;
  std::optional<std::uint64_t> pause_at;  // running on to this frame, to pause there
  std::uint64_t live_frame = 0;
  std::uint64_t shown = 0;  // the live frame, or an earlier one replayed
  std::optional<unsigned> hovered;
  std::string prompt;
};

}  // namespace unchained::frontends
