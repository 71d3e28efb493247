#include "frontends/window/sdl_keymap.h"

namespace unchained::frontends {

namespace {

constexpr std::uint8_t kBreakBit = 0x80;
constexpr std::uint8_t kExtendedPrefix = 0xE0;

// A key's place in set 1: its make code, and whether it is one of the keys
// the enhanced keyboard added (those announce themselves with E0h).
struct KeyCode {
  std::uint8_t make = 0;
  bool extended = false;
};

constexpr KeyCode plain(std::uint8_t make) { return {make, false}; }
constexpr KeyCode extended(std::uint8_t make) { return {make, true}; }

// Zero make code: the PC keyboard has no such key.
constexpr KeyCode key_code(SDL_Scancode key) {
  switch (key) {
    // Top row.
    case SDL_SCANCODE_ESCAPE: return plain(0x01);
    case SDL_SCANCODE_1: return plain(0x02);
    case SDL_SCANCODE_2: return plain(0x03);
    case SDL_SCANCODE_3: return plain(0x04);
    case SDL_SCANCODE_4: return plain(0x05);
    case SDL_SCANCODE_5: return plain(0x06);
    case SDL_SCANCODE_6: return plain(0x07);
    case SDL_SCANCODE_7: return plain(0x08);
    case SDL_SCANCODE_8: return plain(0x09);
    case SDL_SCANCODE_9: return plain(0x0A);
    case SDL_SCANCODE_0: return plain(0x0B);
    case SDL_SCANCODE_MINUS: return plain(0x0C);
    case SDL_SCANCODE_EQUALS: return plain(0x0D);
    case SDL_SCANCODE_BACKSPACE: return plain(0x0E);

    // Q row.
    case SDL_SCANCODE_TAB: return plain(0x0F);
    case SDL_SCANCODE_Q: return plain(0x10);
    case SDL_SCANCODE_W: return plain(0x11);
    case SDL_SCANCODE_E: return plain(0x12);
    case SDL_SCANCODE_R: return plain(0x13);
    case SDL_SCANCODE_T: return plain(0x14);
    case SDL_SCANCODE_Y: return plain(0x15);
    case SDL_SCANCODE_U: return plain(0x16);
    case SDL_SCANCODE_I: return plain(0x17);
    case SDL_SCANCODE_O: return plain(0x18);
    case SDL_SCANCODE_P: return plain(0x19);
    case SDL_SCANCODE_LEFTBRACKET: return plain(0x1A);
    case SDL_SCANCODE_RIGHTBRACKET: return plain(0x1B);
    case SDL_SCANCODE_RETURN: return plain(0x1C);

    // A row.
    case SDL_SCANCODE_LCTRL: return plain(0x1D);
    case SDL_SCANCODE_A: return plain(0x1E);
    case SDL_SCANCODE_S: return plain(0x1F);
    case SDL_SCANCODE_D: return plain(0x20);
    case SDL_SCANCODE_F: return plain(0x21);
    case SDL_SCANCODE_G: return plain(0x22);
    case SDL_SCANCODE_H: return plain(0x23);
    case SDL_SCANCODE_J: return plain(0x24);
    case SDL_SCANCODE_K: return plain(0x25);
    case SDL_SCANCODE_L: return plain(0x26);
    case SDL_SCANCODE_SEMICOLON: return plain(0x27);
    case SDL_SCANCODE_APOSTROPHE: return plain(0x28);
    case SDL_SCANCODE_GRAVE: return plain(0x29);

    // Z row. SDL reports the ISO keyboard's '#' key either as backslash or
    // as this; both are the same key position, 2Bh.
    case SDL_SCANCODE_LSHIFT: return plain(0x2A);
    case SDL_SCANCODE_BACKSLASH: return plain(0x2B);
    case SDL_SCANCODE_NONUSHASH: return plain(0x2B);
    case SDL_SCANCODE_Z: return plain(0x2C);
    case SDL_SCANCODE_X: return plain(0x2D);
    case SDL_SCANCODE_C: return plain(0x2E);
    case SDL_SCANCODE_V: return plain(0x2F);
    case SDL_SCANCODE_B: return plain(0x30);
    case SDL_SCANCODE_N: return plain(0x31);
    case SDL_SCANCODE_M: return plain(0x32);
    case SDL_SCANCODE_COMMA: return plain(0x33);
    case SDL_SCANCODE_PERIOD: return plain(0x34);
    case SDL_SCANCODE_SLASH: return plain(0x35);
    case SDL_SCANCODE_RSHIFT: return plain(0x36);
    case SDL_SCANCODE_NONUSBACKSLASH: return plain(0x56);

    // Bottom row.
    case SDL_SCANCODE_LALT: return plain(0x38);
    case SDL_SCANCODE_SPACE: return plain(0x39);
    case SDL_SCANCODE_CAPSLOCK: return plain(0x3A);
    case SDL_SCANCODE_RALT: return extended(0x38);
    case SDL_SCANCODE_RCTRL: return extended(0x1D);
    case SDL_SCANCODE_LGUI: return extended(0x5B);
    case SDL_SCANCODE_RGUI: return extended(0x5C);
    case SDL_SCANCODE_APPLICATION: return extended(0x5D);

    // Function keys: F1-F10 run on from Caps Lock; F11 and F12 came later.
    case SDL_SCANCODE_F1: return plain(0x3B);
    case SDL_SCANCODE_F2: return plain(0x3C);
    case SDL_SCANCODE_F3: return plain(0x3D);
    case SDL_SCANCODE_F4: return plain(0x3E);
    case SDL_SCANCODE_F5: return plain(0x3F);
    case SDL_SCANCODE_F6: return plain(0x40);
    case SDL_SCANCODE_F7: return plain(0x41);
    case SDL_SCANCODE_F8: return plain(0x42);
    case SDL_SCANCODE_F9: return plain(0x43);
    case SDL_SCANCODE_F10: return plain(0x44);
    case SDL_SCANCODE_F11: return plain(0x57);
    case SDL_SCANCODE_F12: return plain(0x58);
    case SDL_SCANCODE_SCROLLLOCK: return plain(0x46);

    // Keypad.
    case SDL_SCANCODE_NUMLOCKCLEAR: return plain(0x45);
    case SDL_SCANCODE_KP_DIVIDE: return extended(0x35);
    case SDL_SCANCODE_KP_MULTIPLY: return plain(0x37);
    case SDL_SCANCODE_KP_MINUS: return plain(0x4A);
    case SDL_SCANCODE_KP_7: return plain(0x47);
    case SDL_SCANCODE_KP_8: return plain(0x48);
    case SDL_SCANCODE_KP_9: return plain(0x49);
    case SDL_SCANCODE_KP_PLUS: return plain(0x4E);
    case SDL_SCANCODE_KP_4: return plain(0x4B);
    case SDL_SCANCODE_KP_5: return plain(0x4C);
    case SDL_SCANCODE_KP_6: return plain(0x4D);
    case SDL_SCANCODE_KP_1: return plain(0x4F);
    case SDL_SCANCODE_KP_2: return plain(0x50);
    case SDL_SCANCODE_KP_3: return plain(0x51);
    case SDL_SCANCODE_KP_ENTER: return extended(0x1C);
    case SDL_SCANCODE_KP_0: return plain(0x52);
    case SDL_SCANCODE_KP_PERIOD: return plain(0x53);

    // The separate editing and cursor keys share the keypad's codes and
    // are told apart only by the prefix.
    case SDL_SCANCODE_INSERT: return extended(0x52);
    case SDL_SCANCODE_DELETE: return extended(0x53);
    case SDL_SCANCODE_HOME: return extended(0x47);
    case SDL_SCANCODE_END: return extended(0x4F);
    case SDL_SCANCODE_PAGEUP: return extended(0x49);
    case SDL_SCANCODE_PAGEDOWN: return extended(0x51);
    case SDL_SCANCODE_UP: return extended(0x48);
    case SDL_SCANCODE_LEFT: return extended(0x4B);
    case SDL_SCANCODE_RIGHT: return extended(0x4D);
    case SDL_SCANCODE_DOWN: return extended(0x50);

    default: return {};
  }
}

}  // namespace

std::vector<std::uint8_t> scan_codes_for(SDL_Scancode key, bool pressed) {
  // Print Screen poses as a fake Left Shift plus keypad '*', so that old
  // software reading plain codes sees something harmless.
  if (key == SDL_SCANCODE_PRINTSCREEN) {
    if (pressed) return {0xE0, 0x2A, 0xE0, 0x37};
    return {0xE0, 0xB7, 0xE0, 0xAA};
  }
  // Pause sends its make and break together on the press, and nothing when
  // it is let go: it has no typematic action and no release of its own.
  if (key == SDL_SCANCODE_PAUSE) {
    if (pressed) return {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5};
    return {};
  }

  const KeyCode code = key_code(key);
  if (code.make == 0) return {};
  const std::uint8_t byte = pressed ? code.make : static_cast<std::uint8_t>(code.make | kBreakBit);
  if (code.extended) return {kExtendedPrefix, byte};
  return {byte};
}

}  // namespace unchained::frontends
