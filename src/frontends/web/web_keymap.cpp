/*
 * Translates the browser's key codes into PC keyboard bytes in two steps: a search through a
 * constant table turns the code into a PcKey, and platform::key_bytes turns that key and its
 * direction into bytes. Nothing is remembered between calls, so a press and its release are
 * translated independently, and keeping them paired is up to the caller.
 */
#include "frontends/web/web_keymap.h"

#include <utility>

namespace unchained::frontends {

namespace {

using platform::PcKey;

// clang-format off
constexpr std::pair<std::string_view, PcKey> kCodeKeys[] = {
    {"KeyA", PcKey::a}, {"KeyB", PcKey::b}, {"KeyC", PcKey::c}, {"KeyD", PcKey::d}, {"KeyE", PcKey::e},
    {"KeyF", PcKey::f}, {"KeyG", PcKey::g}, {"KeyH", PcKey::h}, {"KeyI", PcKey::i}, {"KeyJ", PcKey::j},
    {"KeyK", PcKey::k}, {"KeyL", PcKey::l}, {"KeyM", PcKey::m}, {"KeyN", PcKey::n}, {"KeyO", PcKey::o},
    {"KeyP", PcKey::p}, {"KeyQ", PcKey::q}, {"KeyR", PcKey::r}, {"KeyS", PcKey::s}, {"KeyT", PcKey::t},
    {"KeyU", PcKey::u}, {"KeyV", PcKey::v}, {"KeyW", PcKey::w}, {"KeyX", PcKey::x}, {"KeyY", PcKey::y},
    {"KeyZ", PcKey::z},
    {"Digit0", PcKey::digit_0}, {"Digit1", PcKey::digit_1}, {"Digit2", PcKey::digit_2},
    {"Digit3", PcKey::digit_3}, {"Digit4", PcKey::digit_4}, {"Digit5", PcKey::digit_5},
    {"Digit6", PcKey::digit_6}, {"Digit7", PcKey::digit_7}, {"Digit8", PcKey::digit_8},
    {"Digit9", PcKey::digit_9},
    {"F1", PcKey::f1}, {"F2", PcKey::f2}, {"F3", PcKey::f3}, {"F4", PcKey::f4}, {"F5", PcKey::f5},
    {"F6", PcKey::f6}, {"F7", PcKey::f7}, {"F8", PcKey::f8}, {"F9", PcKey::f9}, {"F10", PcKey::f10},
    {"F11", PcKey::f11}, {"F12", PcKey::f12},
    {"Escape", PcKey::escape},
    {"Minus", PcKey::minus},
    {"Equal", PcKey::equals},
    {"Backspace", PcKey::backspace},
    {"Tab", PcKey::tab},
    {"BracketLeft", PcKey::left_bracket},
    {"BracketRight", PcKey::right_bracket},
    {"Enter", PcKey::enter},
    {"ControlLeft", PcKey::left_ctrl},
    {"Semicolon", PcKey::semicolon},
    {"Quote", PcKey::apostrophe},
    {"Backquote", PcKey::grave},
    {"ShiftLeft", PcKey::left_shift},
    // Browsers name the ISO keyboard's '#' key Backslash: the same position.
    {"Backslash", PcKey::backslash},
    {"Comma", PcKey::comma},
    {"Period", PcKey::period},
    {"Slash", PcKey::slash},
    {"ShiftRight", PcKey::right_shift},
    {"IntlBackslash", PcKey::intl_backslash},
    {"AltLeft", PcKey::left_alt},
    {"Space", PcKey::space},
    {"CapsLock", PcKey::caps_lock},
    {"AltRight", PcKey::right_alt},
    {"ControlRight", PcKey::right_ctrl},
    {"MetaLeft", PcKey::left_gui},
    {"MetaRight", PcKey::right_gui},
    {"ContextMenu", PcKey::menu},
    {"PrintScreen", PcKey::print_screen},
    {"ScrollLock", PcKey::scroll_lock},
    {"Pause", PcKey::pause},
    {"Insert", PcKey::insert},
    {"Home", PcKey::home},
    {"PageUp", PcKey::page_up},
    {"Delete", PcKey::delete_key},
    {"End", PcKey::end},
    {"PageDown", PcKey::page_down},
    {"ArrowUp", PcKey::up},
    {"ArrowLeft", PcKey::left},
    {"ArrowDown", PcKey::down},
    {"ArrowRight", PcKey::right},
    {"NumLock", PcKey::num_lock},
    {"NumpadDivide", PcKey::kp_divide},
    {"NumpadMultiply", PcKey::kp_multiply},
    {"NumpadSubtract", PcKey::kp_minus},
    {"NumpadAdd", PcKey::kp_plus},
    {"NumpadEnter", PcKey::kp_enter},
    {"NumpadDecimal", PcKey::kp_period},
    {"Numpad0", PcKey::kp_0}, {"Numpad1", PcKey::kp_1}, {"Numpad2", PcKey::kp_2}, {"Numpad3", PcKey::kp_3},
    {"Numpad4", PcKey::kp_4}, {"Numpad5", PcKey::kp_5}, {"Numpad6", PcKey::kp_6}, {"Numpad7", PcKey::kp_7},
    {"Numpad8", PcKey::kp_8}, {"Numpad9", PcKey::kp_9},
};
// clang-format on

}  // namespace

// Walks the table from the top and takes the first match, so a code listed twice would answer with
// its earlier entry. A lookup costs at most one pass over the table, which is short enough for
// keystrokes.
platform::PcKey pc_key_of_code(std::string_view code) {
  for (const auto& [name, key] : kCodeKeys) {
    // The comparison covers the whole text and its case: "Numpad1" matches its own entry, while
    // "Numpad" or "numpad1" matches none.
    if (name == code) return key;
  }
  // Codes without an entry end here, "F13" or an empty string for example.
  return PcKey::none;
}

// An unlisted code is not filtered out here: PcKey::none goes on to key_bytes, and the empty
// result the header promises rests on its answer for that value. unchained_key_bytes copies the
// whole result into a buffer with room for 8, so no key may yield more bytes than that.
std::vector<std::uint8_t> scan_codes_for_code(std::string_view code, bool pressed) {
  return platform::key_bytes(pc_key_of_code(code), pressed);
}

}  // namespace unchained::frontends
