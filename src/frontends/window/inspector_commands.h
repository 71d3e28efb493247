#pragma once
// What the inspector's keys and pointer ask of the machine thread, which
// carries it out at a frame's hand-over (the safe point: nothing in the
// machine moves then): pause and resume, steps by frames forward and back,
// a frame to go to, the DAC entry under the pointer, the frame prompt's
// text. A queue between the two threads; the machine thread may wait on it
// while paused.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace unchained::frontends {

struct InspectorCommand {
  enum class Kind : std::uint8_t { toggle_pause, step, go_to, hover, prompt };
  static InspectorCommand of(Kind kind, std::int64_t frames = 0) { return {kind, frames, std::nullopt, {}}; }
  static InspectorCommand hover_over(std::optional<unsigned> dac) { return {Kind::hover, 0, dac, {}}; }
  static InspectorCommand prompt_text(std::string text) { return {Kind::prompt, 0, std::nullopt, std::move(text)}; }

  Kind kind;
  std::int64_t frames;          // step: how many, back if negative; go_to: the frame
  std::optional<unsigned> dac;  // hover: the entry, or none
  std::string text;             // prompt: what is typed, empty when closed
};

class InspectorCommands {
 public:
  void push(InspectorCommand command) {
    {
      const std::lock_guard lock(mutex_);
      commands_.push_back(std::move(command));
    }
    arrived_.notify_one();
  }
  // Everything pushed so far, in order; with a timeout, waits that long for
  // the first. `out` is replaced.
  void take_all(std::vector<InspectorCommand>& out, std::chrono::milliseconds wait = {}) {
    out.clear();
    std::unique_lock lock(mutex_);
    if (wait.count() > 0) arrived_.wait_for(lock, wait, [this] { return !commands_.empty(); });
    std::swap(out, commands_);
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<InspectorCommand> commands_;
};

}  // namespace unchained::frontends
