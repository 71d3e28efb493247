/*
 * Turns SDL's physical key positions into PC keys, and those into the bytes a PC keyboard sends.
 * The pairs in kSdlKeys are the one place to add or change a key; they are spread at compile time
 * into kLookup, an array indexed by scancode, so a key event costs a bounds check and one read
 * instead of a search. pc_key_of does that read, and scan_codes_for passes its answer on to
 * platform::key_bytes. Nothing here changes at run time, so no call depends on an earlier one.
 */
#include "frontends/window/sdl_keymap.h"

#include <array>
#include <utility>

namespace unchained::frontends {

namespace {

using platform::PcKey;

// clang-format off
constexpr std::pair<SDL_Scancode, PcKey> kSdlKeys[] = {
    {SDL_SCANCODE_A, PcKey::a}, {SDL_SCANCODE_B, PcKey::b}, {SDL_SCANCODE_C, PcKey::c},
    {SDL_SCANCODE_D, PcKey::d}, {SDL_SCANCODE_E, PcKey::e}, {SDL_SCANCODE_F, PcKey::f},
    {SDL_SCANCODE_G, PcKey::g}, {SDL_SCANCODE_H, PcKey::h}, {SDL_SCANCODE_I, PcKey::i},
    {SDL_SCANCODE_J, PcKey::j}, {SDL_SCANCODE_K, PcKey::k}, {SDL_SCANCODE_L, PcKey::l},
    {SDL_SCANCODE_M, PcKey::m}, {SDL_SCANCODE_N, PcKey::n}, {SDL_SCANCODE_O, PcKey::o},
    {SDL_SCANCODE_P, PcKey::p}, {SDL_SCANCODE_Q, PcKey::q}, {SDL_SCANCODE_R, PcKey::r},
    {SDL_SCANCODE_S, PcKey::s}, {SDL_SCANCODE_T, PcKey::t}, {SDL_SCANCODE_U, PcKey::u},
    {SDL_SCANCODE_V, PcKey::v}, {SDL_SCANCODE_W, PcKey::w}, {SDL_SCANCODE_X, PcKey::x},
    {SDL_SCANCODE_Y, PcKey::y}, {SDL_SCANCODE_Z, PcKey::z},
    {SDL_SCANCODE_0, PcKey::digit_0}, {SDL_SCANCODE_1, PcKey::digit_1}, {SDL_SCANCODE_2, PcKey::digit_2},
    {SDL_SCANCODE_3, PcKey::digit_3}, {SDL_SCANCODE_4, PcKey::digit_4}, {SDL_SCANCODE_5, PcKey::digit_5},
    {SDL_SCANCODE_6, PcKey::digit_6}, {SDL_SCANCODE_7, PcKey::digit_7}, {SDL_SCANCODE_8, PcKey::digit_8},
    {SDL_SCANCODE_9, PcKey::digit_9},
    {SDL_SCANCODE_F1, PcKey::f1}, {SDL_SCANCODE_F2, PcKey::f2}, {SDL_SCANCODE_F3, PcKey::f3},
    {SDL_SCANCODE_F4, PcKey::f4}, {SDL_SCANCODE_F5, PcKey::f5}, {SDL_SCANCODE_F6, PcKey::f6},
    {SDL_SCANCODE_F7, PcKey::f7}, {SDL_SCANCODE_F8, PcKey::f8}, {SDL_SCANCODE_F9, PcKey::f9},
    {SDL_SCANCODE_F10, PcKey::f10}, {SDL_SCANCODE_F11, PcKey::f11}, {SDL_SCANCODE_F12, PcKey::f12},
    {SDL_SCANCODE_ESCAPE, PcKey::escape},
    {SDL_SCANCODE_MINUS, PcKey::minus},
    {SDL_SCANCODE_EQUALS, PcKey::equals},
    {SDL_SCANCODE_BACKSPACE, PcKey::backspace},
    {SDL_SCANCODE_TAB, PcKey::tab},
    {SDL_SCANCODE_LEFTBRACKET, PcKey::left_bracket},
    {SDL_SCANCODE_RIGHTBRACKET, PcKey::right_bracket},
    {SDL_SCANCODE_RETURN, PcKey::enter},
    {SDL_SCANCODE_LCTRL, PcKey::left_ctrl},
    {SDL_SCANCODE_SEMICOLON, PcKey::semicolon},
    {SDL_SCANCODE_APOSTROPHE, PcKey::apostrophe},
    {SDL_SCANCODE_GRAVE, PcKey::grave},
    {SDL_SCANCODE_LSHIFT, PcKey::left_shift},
    // SDL reports the ISO keyboard's '#' key either as backslash or as
    // this; both are the same key position.
    {SDL_SCANCODE_BACKSLASH, PcKey::backslash},
    {SDL_SCANCODE_NONUSHASH, PcKey::backslash},
    {SDL_SCANCODE_COMMA, PcKey::comma},
    {SDL_SCANCODE_PERIOD, PcKey::period},
    {SDL_SCANCODE_SLASH, PcKey::slash},
    {SDL_SCANCODE_RSHIFT, PcKey::right_shift},
    {SDL_SCANCODE_NONUSBACKSLASH, PcKey::intl_backslash},
    {SDL_SCANCODE_LALT, PcKey::left_alt},
    {SDL_SCANCODE_SPACE, PcKey::space},
    {SDL_SCANCODE_CAPSLOCK, PcKey::caps_lock},
    {SDL_SCANCODE_RALT, PcKey::right_alt},
    {SDL_SCANCODE_RCTRL, PcKey::right_ctrl},
    {SDL_SCANCODE_LGUI, PcKey::left_gui},
    {SDL_SCANCODE_RGUI, PcKey::right_gui},
    {SDL_SCANCODE_APPLICATION, PcKey::menu},
    {SDL_SCANCODE_PRINTSCREEN, PcKey::print_screen},
    {SDL_SCANCODE_SCROLLLOCK, PcKey::scroll_lock},
    {SDL_SCANCODE_PAUSE, PcKey::pause},
    {SDL_SCANCODE_INSERT, PcKey::insert},
    {SDL_SCANCODE_HOME, PcKey::home},
    {SDL_SCANCODE_PAGEUP, PcKey::page_up},
    {SDL_SCANCODE_DELETE, PcKey::delete_key},
    {SDL_SCANCODE_END, PcKey::end},
    {SDL_SCANCODE_PAGEDOWN, PcKey::page_down},
    {SDL_SCANCODE_UP, PcKey::up},
    {SDL_SCANCODE_LEFT, PcKey::left},
    {SDL_SCANCODE_DOWN, PcKey::down},
    {SDL_SCANCODE_RIGHT, PcKey::right},
    {SDL_SCANCODE_NUMLOCKCLEAR, PcKey::num_lock},
    {SDL_SCANCODE_KP_DIVIDE, PcKey::kp_divide},
    {SDL_SCANCODE_KP_MULTIPLY, PcKey::kp_multiply},
    {SDL_SCANCODE_KP_MINUS, PcKey::kp_minus},
    {SDL_SCANCODE_KP_PLUS, PcKey::kp_plus},
    {SDL_SCANCODE_KP_ENTER, PcKey::kp_enter},
    {SDL_SCANCODE_KP_PERIOD, PcKey::kp_period},
    {SDL_SCANCODE_KP_0, PcKey::kp_0}, {SDL_SCANCODE_KP_1, PcKey::kp_1}, {SDL_SCANCODE_KP_2, PcKey::kp_2},
    {SDL_SCANCODE_KP_3, PcKey::kp_3}, {SDL_SCANCODE_KP_4, PcKey::kp_4}, {SDL_SCANCODE_KP_5, PcKey::kp_5},
    {SDL_SCANCODE_KP_6, PcKey::kp_6}, {SDL_SCANCODE_KP_7, PcKey::kp_7}, {SDL_SCANCODE_KP_8, PcKey::kp_8},
    {SDL_SCANCODE_KP_9, PcKey::kp_9},
};
// clang-format on

constexpr std::array<PcKey, SDL_NUM_SCANCODES> make_lookup() {
  // The braces zero every entry, and scancodes that kSdlKeys leaves out keep that zero. The gaps
  // read as "no such key" only as long as PcKey::none is the enumerator with value 0.
  std::array<PcKey, SDL_NUM_SCANCODES> lookup{};
  // The scancode itself is the index: SDL_SCANCODE_A is 4, so lookup[4] becomes PcKey::a. Two
  // scancodes may share a PC key, as the two backslash entries do, but a scancode listed twice
  // would silently keep its later pair.
  for (const auto& [sdl, pc] : kSdlKeys) lookup[static_cast<std::size_t>(sdl)] = pc;
  return lookup;
}
// Being constexpr, the table is built by the compiler, and a pair whose scancode lay outside the
// array would stop the build rather than write past its end.
constexpr std::array<PcKey, SDL_NUM_SCANCODES> kLookup = make_lookup();

}  // namespace

// Works by position, not by the character the host's layout prints there: SDL_SCANCODE_Q gives
// PcKey::q even where that key types an "a".
platform::PcKey pc_key_of(SDL_Scancode key) {
  // The array holds SDL_NUM_SCANCODES entries, so that value itself is already one too far. The
  // check has to come before the cast, which would turn a negative value into a huge index.
  if (key < 0 || key >= SDL_NUM_SCANCODES) return PcKey::none;
  return kLookup[static_cast<std::size_t>(key)];
}

// WindowInput::on_key calls this for both SDL_KEYDOWN and SDL_KEYUP with the same scancode, so
// make and break come from the same PcKey. An unmapped key is not filtered out here: it reaches
// key_bytes as whatever pc_key_of returned.
std::vector<std::uint8_t> scan_codes_for(SDL_Scancode key, bool pressed) {
  return platform::key_bytes(pc_key_of(key), pressed);
}

}  // namespace unchained::frontends
