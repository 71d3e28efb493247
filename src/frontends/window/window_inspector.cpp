// The window with --inspect, on the machine thread: the inspector's picture
// of every frame in place of the display, and its time control. Commands
// from the inspector's keys (inspector_keys.h) are carried out at a frame's
// hand-over, where the machine stands still. Paused, the machine thread
// waits there for the next command; a step back, or a jump to an earlier
// frame, replays the run from the start to that frame (common/replay.h)
// while the live run waits at its own; a step beyond it lets the live run
// go on to that frame and pause again. Resuming goes on from the live
// run's frame.

#include <algorithm>
#include <chrono>

#include "frontends/window/window_frontend.h"
#include "frontends/window/window_inspecting.h"

namespace unchained::frontends {

namespace {
constexpr std::chrono::milliseconds kPausedWait{50};  // how soon a closed window is seen while paused
}

std::unique_ptr<WindowFrontEnd::Inspecting> WindowFrontEnd::inspecting(const RunOptions& options) {
  return options.inspect ? std::make_unique<Inspecting>(options) : nullptr;
}

InspectorCommands* WindowFrontEnd::inspector_commands() { return inspecting_ ? &inspecting_->commands : nullptr; }

void WindowFrontEnd::present_inspected(const platform::DisplayFrame& frame) {
  Inspecting& in = *inspecting_;
  in.live_frame = in.shown = frame.number();
  if (in.pause_at && frame.number() >= *in.pause_at) {
    in.paused = true;
    in.pause_at.reset();
  }
  in.commands.take_all(in.taken);
  for (const InspectorCommand& command : in.taken) carry_out(frame, command);
  show_inspected(frame);
  const bool was_paused = in.paused;
  while (in.paused) {
    if (stop_) throw platform::HostStop{stop_code()};
    in.commands.take_all(in.taken, kPausedWait);
    for (const InspectorCommand& command : in.taken) carry_out(frame, command);
  }
  // The wall clock went on while the run stood still: it is not caught up.
  if (was_paused) pacer_.restart();
}

void WindowFrontEnd::carry_out(const platform::DisplayFrame& frame, const InspectorCommand& command) {
  Inspecting& in = *inspecting_;
  switch (command.kind) {
    case InspectorCommand::Kind::toggle_pause:
      in.paused = !in.paused;
      in.pause_at.reset();
      if (in.paused || in.shown != in.live_frame) go_to(frame, in.live_frame);
      return;
    case InspectorCommand::Kind::step: {
      const auto shown = static_cast<std::int64_t>(in.shown);
      const std::int64_t target = in.paused ? std::max<std::int64_t>(0, shown + command.frames) : shown;
      in.paused = true;
      go_to(frame, static_cast<std::uint64_t>(target));
      return;
    }
    case InspectorCommand::Kind::go_to:
      in.paused = true;
      go_to(frame, static_cast<std::uint64_t>(std::max<std::int64_t>(0, command.frames)));
      return;
    case InspectorCommand::Kind::hover: in.hovered = command.dac; break;
    case InspectorCommand::Kind::prompt: in.prompt = command.text; break;
  }
  if (in.paused) show_inspected(frame);
}

void WindowFrontEnd::go_to(const platform::DisplayFrame& frame, std::uint64_t target) {
  Inspecting& in = *inspecting_;
  if (target > in.live_frame) {  // the live run goes on to it
    in.pause_at = target;
    in.paused = false;
    return;
  }
  if (target < in.live_frame) {
    if (!replay_frame(options(), in.log.keys(), target, &in.replayed)) return;  // stopped meanwhile
  }
  in.shown = target;
  show_inspected(frame);
}

void WindowFrontEnd::show_inspected(const platform::DisplayFrame& frame) {
  Inspecting& in = *inspecting_;
  const bool live = in.shown == in.live_frame;
  inspector::Inspection& picture = live ? *in.live : in.replayed;
  if (live && !in.live->holds(frame.number())) in.live->capture(frame, pixels(frame), *machine(), *intro());
  std::string status = in.prompt;
  if (status.empty() && in.paused) {
    // Code page 437's arrows, as the keys show them.
    status = live ? "paused: \x1B \x1A step, Shift 10, G go to, P on"
                  : "replayed; the run is at " + std::to_string(in.live_frame);
  }
  if (status.empty()) status = "P pause";
  picture.set_status(status);
  picture.set_hovered_dac(in.hovered);
  picture.compose(handing_);
  hand_to_window(in.shown);
}

}  // namespace unchained::frontends
