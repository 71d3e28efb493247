/*
 * Turns key actions into make and break bytes, keeping track of what is down so that breaks can
 * follow. Typed keys have no reported release: at most one is down at a time, and release_due must
 * be called as time passes to lift it. Reported keys stay in pressed_ until their release comes.
 * Modifiers given only as flags are put down before their key and lifted after it.
 */
#include "frontends/terminal/terminal_key_feed.h"

#include <algorithm>
#include <array>

namespace unchained::frontends {

namespace {

// The left-hand modifier keys, in the order they go down.
struct ModifierKey {
  std::uint8_t bit;
  PcKey key;
};
constexpr std::array<ModifierKey, 3> kModifierKeys = {{
    {kModCtrl, PcKey::left_ctrl},
    {kModShift, PcKey::left_shift},
    {kModAlt, PcKey::left_alt},
}};

void make(PcKey key, std::vector<std::uint8_t>& out) { platform::make_bytes(key, out); }
void brk(PcKey key, std::vector<std::uint8_t>& out) { platform::break_bytes(key, out); }

// The modifier a modifier key is, or 0.
std::uint8_t modifier_bit(PcKey key) {
  switch (key) {
    case PcKey::left_ctrl:
    case PcKey::right_ctrl: return kModCtrl;
    case PcKey::left_alt:
    case PcKey::right_alt: return kModAlt;
    case PcKey::left_shift:
    case PcKey::right_shift: return kModShift;
    default: return 0;
  }
}

}  // namespace

void ScanCodeFeed::modifiers_down(std::uint8_t modifiers, std::vector<std::uint8_t>& out) {
  for (const ModifierKey& m : kModifierKeys) {
    if (modifiers & m.bit) make(m.key, out);
  }
}

// Lifts in the reverse of the order they went down: Ctrl, Shift, Alt come up as Alt, Shift, Ctrl.
void ScanCodeFeed::modifiers_up(std::uint8_t modifiers, std::vector<std::uint8_t>& out) {
  for (auto m = kModifierKeys.rbegin(); m != kModifierKeys.rend(); ++m) {
    if (modifiers & m->bit) brk(m->key, out);
  }
}

void ScanCodeFeed::release_typed(std::vector<std::uint8_t>& out) {
  if (!typed_) return;
  brk(typed_->key, out);
  modifiers_up(typed_->modifiers, out);
  typed_.reset();
}

void ScanCodeFeed::release_due(platform::Tick now, std::vector<std::uint8_t>& out) {
  if (typed_ && now >= typed_release_) release_typed(out);
}

void ScanCodeFeed::release_all(std::vector<std::uint8_t>& out) {
  release_typed(out);
  for (const Held& h : pressed_) {
    brk(h.key, out);
    modifiers_up(h.modifiers, out);
  }
  pressed_.clear();
  modifiers_up(modifier_keys_down_, out);
  modifier_keys_down_ = 0;
}

void ScanCodeFeed::apply(const KeyAction& action, platform::Tick now, std::vector<std::uint8_t>& out) {
  // An action that maps to no PC key sends nothing and leaves a typed key down.
  if (action.key == PcKey::none) return;
  switch (action.kind) {
    case KeyAction::Kind::typed: type(action, now, out); return;
    case KeyAction::Kind::press:
    case KeyAction::Kind::repeat: press(action, out); return;
    case KeyAction::Kind::release: release(action.key, out); return;
    default: return;
  }
}

void ScanCodeFeed::type(const KeyAction& action, platform::Tick now, std::vector<std::uint8_t>& out) {
  const PcKey key = action.key;
  // Typed again while still held: the keyboard's typematic repeat.
  const std::uint8_t wanted = action.modifiers & ~modifier_keys_down_;
  // Only the same key with the same added modifiers counts as a repeat and sends a bare make; a
  // change of modifiers lifts the old chord first.
  if (typed_ && typed_->key == key && typed_->modifiers == wanted) {
    make(key, out);
  } else {
    release_typed(out);
    modifiers_down(wanted, out);
    make(key, out);
    typed_ = Held{key, wanted};
  }
  // Each repeat moves the release on, so a key typed again within the hold stays down without a
  // break between.
  typed_release_ = now + kTypedHold;
}

void ScanCodeFeed::press(const KeyAction& action, std::vector<std::uint8_t>& out) {
  const PcKey key = action.key;
  // The typed key and its added modifiers come up first, so they do not colour the key now
  // pressed.
  release_typed(out);
  if (const std::uint8_t modifier = modifier_bit(key)) {
    modifier_keys_down_ |= modifier;
    make(key, out);
    return;
  }
  // Already down, so this is a repeat: another make, with no second entry that would need a second
  // release.
  if (std::any_of(pressed_.begin(), pressed_.end(), [key](const Held& h) { return h.key == key; })) {
    make(key, out);
    return;
  }
  // A terminal that reports modifiers only as flags on the key: put down
  // the ones no key holds, for this key's time.
  std::uint8_t held = modifier_keys_down_;
  for (const Held& h : pressed_) held |= h.modifiers;
  // With Ctrl down as a key and flags of Ctrl and Shift, only Shift is put down here, and it is
  // stored with the key so that release lifts it again.
  const auto implied = static_cast<std::uint8_t>(action.modifiers & ~held);
  modifiers_down(implied, out);
  make(key, out);
  pressed_.push_back({key, implied});
}

void ScanCodeFeed::release(PcKey key, std::vector<std::uint8_t>& out) {
  const auto pressed = std::find_if(pressed_.begin(), pressed_.end(), [key](const Held& h) { return h.key == key; });
  if (const std::uint8_t modifier = modifier_bit(key)) {
    modifier_keys_down_ &= static_cast<std::uint8_t>(~modifier);
    brk(key, out);
  } else if (pressed != pressed_.end()) {
    // Copied out before the erase, which makes the iterator invalid.
    const std::uint8_t implied = pressed->modifiers;
    pressed_.erase(pressed);
    brk(key, out);
    // After the key's own break, so the key is still seen with its modifiers as it comes up.
    modifiers_up(implied, out);
  } else if (typed_ && typed_->key == key) {
    // A release can also end a typed key early; for a key in neither place, such as one
    // release_all has lifted, no bytes are sent.
    release_typed(out);
  }
}

}  // namespace unchained::frontends
