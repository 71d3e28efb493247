/*
 * Decides for each key event whether the inspector takes it, and turns the ones it takes into
 * commands on the queue to the machine thread. held_ remembers claimed presses so that their
 * releases are claimed too. While prompting_ is set, presses go to the prompt instead of the
 * shortcuts.
 */
#include "frontends/window/inspector_keys.h"

#include <charconv>

#include "frontends/inspector/layout.h"

namespace unchained::frontends {

namespace {
constexpr std::size_t kLongestFrameNumber = 9;

bool is_shift(SDL_Scancode code) { return code == SDL_SCANCODE_LSHIFT || code == SDL_SCANCODE_RSHIFT; }
}  // namespace

bool InspectorKeys::on_key(const SDL_KeyboardEvent& key) {
  const SDL_Scancode code = key.keysym.scancode;
  if (code < 0 || code >= SDL_NUM_SCANCODES) return false;
  if (key.type == SDL_KEYUP) {
    // A release goes where its press went, even if the prompt has opened or closed in between.
    const bool ours = held_.test(code);
    held_.reset(code);
    return ours;
  }
  // A second press of a key already held, not marked as a repeat, is claimed but does nothing.
  if (held_.test(code) && !key.repeat) return true;
  const bool ours = on_press(key);
  if (ours) held_.set(code);
  return ours;
}

bool InspectorKeys::on_press(const SDL_KeyboardEvent& key) {
  const SDL_Scancode code = key.keysym.scancode;
  if (prompting_) return on_prompt_key(code);
  const std::int64_t step = (key.keysym.mod & KMOD_SHIFT) ? 10 : 1;
  switch (code) {
    case SDL_SCANCODE_P:
      if (!key.repeat) commands_.push(InspectorCommand::of(InspectorCommand::Kind::toggle_pause));
      return true;
    case SDL_SCANCODE_RIGHT: commands_.push(InspectorCommand::of(InspectorCommand::Kind::step, step)); return true;
    case SDL_SCANCODE_LEFT: commands_.push(InspectorCommand::of(InspectorCommand::Kind::step, -step)); return true;
    case SDL_SCANCODE_G:
      prompting_ = true;
      typed_.clear();
      prompt_changed();
      return true;
    default: return is_shift(code);
  }
}

bool InspectorKeys::on_prompt_key(SDL_Scancode code) {
  // SDL orders these scancodes 1 to 9 and then 0, so 0 is tested apart; the key 5 gives '1' + 4 =
  // '5'. Past nine digits a further one is ignored.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_0 && typed_.size() < kLongestFrameNumber) {
    typed_ += code == SDL_SCANCODE_0 ? '0' : static_cast<char>('1' + (code - SDL_SCANCODE_1));
  } else if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_0 && typed_.size() < kLongestFrameNumber) {
    typed_ += code == SDL_SCANCODE_KP_0 ? '0' : static_cast<char>('1' + (code - SDL_SCANCODE_KP_1));
  } else if (code == SDL_SCANCODE_BACKSPACE && !typed_.empty()) {
    typed_.pop_back();
  } else if (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER || code == SDL_SCANCODE_ESCAPE) {
    std::int64_t frame = 0;
    // With nothing typed from_chars reports an error, so Enter then just closes the prompt.
    const bool go = code != SDL_SCANCODE_ESCAPE &&
                    std::from_chars(typed_.data(), typed_.data() + typed_.size(), frame).ec == std::errc{};
    prompting_ = false;
    commands_.push(InspectorCommand::prompt_text({}));
    if (go) commands_.push(InspectorCommand::of(InspectorCommand::Kind::go_to, frame));
    return true;
  }
  prompt_changed();
  return true;  // while the prompt is open every key is its own
}

void InspectorKeys::on_pointer(int x, int y, bool over_picture) {
  const std::optional<unsigned> entry = over_picture ? inspector::dac_entry_at(x, y) : std::nullopt;
  // Moving within one entry queues nothing; a command goes out only when the entry changes.
  if (entry == hovered_) return;
  hovered_ = entry;
  commands_.push(InspectorCommand::hover_over(entry));
}

}  // namespace unchained::frontends
