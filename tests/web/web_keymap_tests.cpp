// The page's key map against the window's: every key position is the same
// key of the PC keyboard, whichever front-end it is pressed in, and every
// key of it can be pressed in the page.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "frontends/web/web_keymap.h"
#include "frontends/window/sdl_keymap.h"

namespace unchained::frontends {
namespace {

// KeyboardEvent.code and SDL's scancode name the same USB key positions.
// clang-format off
constexpr std::pair<SDL_Scancode, std::string_view> kSamePosition[] = {
    {SDL_SCANCODE_ESCAPE, "Escape"}, {SDL_SCANCODE_1, "Digit1"}, {SDL_SCANCODE_2, "Digit2"},
    {SDL_SCANCODE_3, "Digit3"}, {SDL_SCANCODE_4, "Digit4"}, {SDL_SCANCODE_5, "Digit5"},
    {SDL_SCANCODE_6, "Digit6"}, {SDL_SCANCODE_7, "Digit7"}, {SDL_SCANCODE_8, "Digit8"},
    {SDL_SCANCODE_9, "Digit9"}, {SDL_SCANCODE_0, "Digit0"}, {SDL_SCANCODE_MINUS, "Minus"},
    {SDL_SCANCODE_EQUALS, "Equal"}, {SDL_SCANCODE_BACKSPACE, "Backspace"}, {SDL_SCANCODE_TAB, "Tab"},
    {SDL_SCANCODE_Q, "KeyQ"}, {SDL_SCANCODE_W, "KeyW"}, {SDL_SCANCODE_E, "KeyE"}, {SDL_SCANCODE_R, "KeyR"},
    {SDL_SCANCODE_T, "KeyT"}, {SDL_SCANCODE_Y, "KeyY"}, {SDL_SCANCODE_U, "KeyU"}, {SDL_SCANCODE_I, "KeyI"},
    {SDL_SCANCODE_O, "KeyO"}, {SDL_SCANCODE_P, "KeyP"}, {SDL_SCANCODE_LEFTBRACKET, "BracketLeft"},
    {SDL_SCANCODE_RIGHTBRACKET, "BracketRight"}, {SDL_SCANCODE_RETURN, "Enter"},
    {SDL_SCANCODE_LCTRL, "ControlLeft"}, {SDL_SCANCODE_A, "KeyA"}, {SDL_SCANCODE_S, "KeyS"},
    {SDL_SCANCODE_D, "KeyD"}, {SDL_SCANCODE_F, "KeyF"}, {SDL_SCANCODE_G, "KeyG"}, {SDL_SCANCODE_H, "KeyH"},
    {SDL_SCANCODE_J, "KeyJ"}, {SDL_SCANCODE_K, "KeyK"}, {SDL_SCANCODE_L, "KeyL"},
    {SDL_SCANCODE_SEMICOLON, "Semicolon"}, {SDL_SCANCODE_APOSTROPHE, "Quote"},
    {SDL_SCANCODE_GRAVE, "Backquote"}, {SDL_SCANCODE_LSHIFT, "ShiftLeft"},
    {SDL_SCANCODE_BACKSLASH, "Backslash"}, {SDL_SCANCODE_NONUSHASH, "Backslash"}, {SDL_SCANCODE_Z, "KeyZ"},
    {SDL_SCANCODE_X, "KeyX"}, {SDL_SCANCODE_C, "KeyC"}, {SDL_SCANCODE_V, "KeyV"}, {SDL_SCANCODE_B, "KeyB"},
    {SDL_SCANCODE_N, "KeyN"}, {SDL_SCANCODE_M, "KeyM"}, {SDL_SCANCODE_COMMA, "Comma"},
    {SDL_SCANCODE_PERIOD, "Period"}, {SDL_SCANCODE_SLASH, "Slash"}, {SDL_SCANCODE_RSHIFT, "ShiftRight"},
    {SDL_SCANCODE_NONUSBACKSLASH, "IntlBackslash"}, {SDL_SCANCODE_LALT, "AltLeft"},
    {SDL_SCANCODE_SPACE, "Space"}, {SDL_SCANCODE_CAPSLOCK, "CapsLock"}, {SDL_SCANCODE_RALT, "AltRight"},
    {SDL_SCANCODE_RCTRL, "ControlRight"}, {SDL_SCANCODE_LGUI, "MetaLeft"}, {SDL_SCANCODE_RGUI, "MetaRight"},
    {SDL_SCANCODE_APPLICATION, "ContextMenu"}, {SDL_SCANCODE_F1, "F1"}, {SDL_SCANCODE_F2, "F2"},
    {SDL_SCANCODE_F3, "F3"}, {SDL_SCANCODE_F4, "F4"}, {SDL_SCANCODE_F5, "F5"}, {SDL_SCANCODE_F6, "F6"},
    {SDL_SCANCODE_F7, "F7"}, {SDL_SCANCODE_F8, "F8"}, {SDL_SCANCODE_F9, "F9"}, {SDL_SCANCODE_F10, "F10"},
    {SDL_SCANCODE_F11, "F11"}, {SDL_SCANCODE_F12, "F12"}, {SDL_SCANCODE_SCROLLLOCK, "ScrollLock"},
    {SDL_SCANCODE_NUMLOCKCLEAR, "NumLock"}, {SDL_SCANCODE_KP_DIVIDE, "NumpadDivide"},
    {SDL_SCANCODE_KP_MULTIPLY, "NumpadMultiply"}, {SDL_SCANCODE_KP_MINUS, "NumpadSubtract"},
    {SDL_SCANCODE_KP_7, "Numpad7"}, {SDL_SCANCODE_KP_8, "Numpad8"}, {SDL_SCANCODE_KP_9, "Numpad9"},
    {SDL_SCANCODE_KP_PLUS, "NumpadAdd"}, {SDL_SCANCODE_KP_4, "Numpad4"}, {SDL_SCANCODE_KP_5, "Numpad5"},
    {SDL_SCANCODE_KP_6, "Numpad6"}, {SDL_SCANCODE_KP_1, "Numpad1"}, {SDL_SCANCODE_KP_2, "Numpad2"},
    {SDL_SCANCODE_KP_3, "Numpad3"}, {SDL_SCANCODE_KP_ENTER, "NumpadEnter"}, {SDL_SCANCODE_KP_0, "Numpad0"},
    {SDL_SCANCODE_KP_PERIOD, "NumpadDecimal"}, {SDL_SCANCODE_INSERT, "Insert"},
    {SDL_SCANCODE_DELETE, "Delete"}, {SDL_SCANCODE_HOME, "Home"}, {SDL_SCANCODE_END, "End"},
    {SDL_SCANCODE_PAGEUP, "PageUp"}, {SDL_SCANCODE_PAGEDOWN, "PageDown"}, {SDL_SCANCODE_UP, "ArrowUp"},
    {SDL_SCANCODE_LEFT, "ArrowLeft"}, {SDL_SCANCODE_RIGHT, "ArrowRight"}, {SDL_SCANCODE_DOWN, "ArrowDown"},
    {SDL_SCANCODE_PRINTSCREEN, "PrintScreen"}, {SDL_SCANCODE_PAUSE, "Pause"},
};
// clang-format on

TEST(WebKeymap, EveryKeyPositionIsTheKeyTheWindowSees) {
  // Gathers the keys the browser codes lead to. The first loop checks each position against the
  // window's map, the second uses this set to find PC keys that no position reached.
  std::set<platform::PcKey> reached;
  for (const auto& [scancode, code] : kSamePosition) {
    // Needed beside the comparison below: if both maps lacked a position, both would give none and
    // compare equal.
    EXPECT_NE(pc_key_of_code(code), platform::PcKey::none) << code;
    // SDL has two scancodes, BACKSLASH and NONUSHASH, where the browser has the one code
    // Backslash, so both must lead to the same PC key.
    EXPECT_EQ(pc_key_of_code(code), pc_key_of(scancode)) << code;
    reached.insert(pc_key_of_code(code));
  }
  for (const platform::ScanCode& key : platform::kScanCodes) {
    // Table entries that stand for no key cannot be pressed and are left out of the check.
    if (key.key == platform::PcKey::none) continue;
    // EXPECT lets the loop go on, so one run names every key that cannot be reached. A key added
    // to the PC table also needs a row in kSamePosition, or it fails here.
    EXPECT_TRUE(reached.count(key.key)) << key.name << " has no browser key";
  }
}

// The bytes come from the PC's one key table, prefixes and Pause's
// release-less sequence included.
TEST(WebKeymap, KeysSendTheirMakeAndBreak) {
  using Bytes = std::vector<std::uint8_t>;
  // In scan code set 1 a release is the make code with bit 7 set, so Escape sends 01h when pressed
  // and 81h when released.
  EXPECT_EQ(scan_codes_for_code("Escape", true), (Bytes{0x01}));
  EXPECT_EQ(scan_codes_for_code("Escape", false), (Bytes{0x81}));
  // The E0h prefix is sent again on release and stays as it is; only the code after it gains bit
  // 7, 1Ch becoming 9Ch. The prefix is what tells this key from the main Enter.
  EXPECT_EQ(scan_codes_for_code("NumpadEnter", false), (Bytes{0xE0, 0x9C}));
  // Pressing Pause sends its make bytes (E1h 1Dh 45h) and at once its break bytes (E1h 9Dh C5h),
  // all in one sequence.
  EXPECT_EQ(scan_codes_for_code("Pause", true), (Bytes{0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}));
  // The break has already gone out with the press, so letting go adds nothing.
  EXPECT_EQ(scan_codes_for_code("Pause", false), Bytes{});
}

TEST(WebKeymap, PositionsAPcKeyboardLacksSendNothing) {
  // Besides keys a PC keyboard lacks, the list has the empty string and a lower-case "escape":
  // codes match exactly, including case.
  for (const std::string_view code : {"", "Fn", "F13", "MediaPlayPause", "AudioVolumeUp", "Lang1", "escape"}) {
    EXPECT_EQ(pc_key_of_code(code), platform::PcKey::none) << code;
    EXPECT_TRUE(scan_codes_for_code(code, true).empty()) << code;
    // The release is checked as well as the press, since a break byte without its make would reach
    // the program as a key it never saw go down.
    EXPECT_TRUE(scan_codes_for_code(code, false).empty()) << code;
  }
}

}  // namespace
}  // namespace unchained::frontends
