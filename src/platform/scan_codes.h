#pragma once
// The keys of the PC's enhanced keyboard and what each sends in scan code
// set 1: a make code when it goes down, the same code with bit 7 set when
// it comes up, and before both an E0h for the keys the enhanced keyboard
// added beside older ones with the same code (the separate cursor keys
// beside the keypad's, the right Ctrl and Alt). Every host's key map names
// a PcKey; the bytes come from this one table.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace unchained::platform {

// Letters, digits and function keys run in order, so a table can be read
// (and a list of names shortened) a range at a time.
// clang-format off
enum class PcKey : std::uint8_t {
  none,
  a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
  digit_0, digit_1, digit_2, digit_3, digit_4, digit_5, digit_6, digit_7, digit_8, digit_9,
  f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
  // The typing block, row by row.
  escape, minus, equals, backspace,
  tab, left_bracket, right_bracket, enter,
  left_ctrl, semicolon, apostrophe, grave,
  left_shift, backslash, comma, period, slash, right_shift, intl_backslash,
  left_alt, space, caps_lock, right_alt, right_ctrl, left_gui, right_gui, menu,
  // Above and beside the cursor keys.
  print_screen, scroll_lock, pause,
  insert, home, page_up, delete_key, end, page_down,
  up, left, down, right,
  // The keypad.
  num_lock, kp_divide, kp_multiply, kp_minus, kp_plus, kp_enter, kp_period,
  kp_0, kp_1, kp_2, kp_3, kp_4, kp_5, kp_6, kp_7, kp_8, kp_9,
};
// clang-format on

// A break code is its make code with this bit set.
inline constexpr std::uint8_t kBreakBit = 0x80;

inline constexpr std::size_t kPcKeyCount = static_cast<std::size_t>(PcKey::kp_9) + 1;

struct ScanCode {
  PcKey key;
  std::string_view name;  // as key scripts spell it
  std::uint8_t make;
  bool extended;  // sent after E0h
};

// Print Screen and Pause send sequences of their own (see make_bytes);
// their rows give the code that ends their make.
// clang-format off
inline constexpr std::array<ScanCode, kPcKeyCount> kScanCodes = {{
    {PcKey::none, "", 0x00, false},
    {PcKey::a, "a", 0x1E, false}, {PcKey::b, "b", 0x30, false}, {PcKey::c, "c", 0x2E, false},
    {PcKey::d, "d", 0x20, false}, {PcKey::e, "e", 0x12, false}, {PcKey::f, "f", 0x21, false},
    {PcKey::g, "g", 0x22, false}, {PcKey::h, "h", 0x23, false}, {PcKey::i, "i", 0x17, false},
    {PcKey::j, "j", 0x24, false}, {PcKey::k, "k", 0x25, false}, {PcKey::l, "l", 0x26, false},
    {PcKey::m, "m", 0x32, false}, {PcKey::n, "n", 0x31, false}, {PcKey::o, "o", 0x18, false},
    {PcKey::p, "p", 0x19, false}, {PcKey::q, "q", 0x10, false}, {PcKey::r, "r", 0x13, false},
    {PcKey::s, "s", 0x1F, false}, {PcKey::t, "t", 0x14, false}, {PcKey::u, "u", 0x16, false},
    {PcKey::v, "v", 0x2F, false}, {PcKey::w, "w", 0x11, false}, {PcKey::x, "x", 0x2D, false},
    {PcKey::y, "y", 0x15, false}, {PcKey::z, "z", 0x2C, false},
    {PcKey::digit_0, "0", 0x0B, false}, {PcKey::digit_1, "1", 0x02, false}, {PcKey::digit_2, "2", 0x03, false},
    {PcKey::digit_3, "3", 0x04, false}, {PcKey::digit_4, "4", 0x05, false}, {PcKey::digit_5, "5", 0x06, false},
    {PcKey::digit_6, "6", 0x07, false}, {PcKey::digit_7, "7", 0x08, false}, {PcKey::digit_8, "8", 0x09, false},
    {PcKey::digit_9, "9", 0x0A, false},
    // F1-F10 run on from Caps Lock; F11 and F12 came with the enhanced keyboard.
    {PcKey::f1, "f1", 0x3B, false}, {PcKey::f2, "f2", 0x3C, false}, {PcKey::f3, "f3", 0x3D, false},
    {PcKey::f4, "f4", 0x3E, false}, {PcKey::f5, "f5", 0x3F, false}, {PcKey::f6, "f6", 0x40, false},
    {PcKey::f7, "f7", 0x41, false}, {PcKey::f8, "f8", 0x42, false}, {PcKey::f9, "f9", 0x43, false},
    {PcKey::f10, "f10", 0x44, false}, {PcKey::f11, "f11", 0x57, false}, {PcKey::f12, "f12", 0x58, false},
    {PcKey::escape, "esc", 0x01, false},
    {PcKey::minus, "minus", 0x0C, false},
    {PcKey::equals, "equals", 0x0D, false},
    {PcKey::backspace, "backspace", 0x0E, false},
    {PcKey::tab, "tab", 0x0F, false},
    {PcKey::left_bracket, "lbracket", 0x1A, false},
    {PcKey::right_bracket, "rbracket", 0x1B, false},
    {PcKey::enter, "enter", 0x1C, false},
    {PcKey::left_ctrl, "lctrl", 0x1D, false},
    {PcKey::semicolon, "semicolon", 0x27, false},
    {PcKey::apostrophe, "apostrophe", 0x28, false},
    {PcKey::grave, "grave", 0x29, false},
    {PcKey::left_shift, "lshift", 0x2A, false},
    {PcKey::backslash, "backslash", 0x2B, false},
    {PcKey::comma, "comma", 0x33, false},
    {PcKey::period, "period", 0x34, false},
    {PcKey::slash, "slash", 0x35, false},
    {PcKey::right_shift, "rshift", 0x36, false},
    {PcKey::intl_backslash, "intl-backslash", 0x56, false},  // the 102-key keyboard's extra key
    {PcKey::left_alt, "lalt", 0x38, false},
    {PcKey::space, "space", 0x39, false},
    {PcKey::caps_lock, "capslock", 0x3A, false},
    {PcKey::right_alt, "ralt", 0x38, true},
    {PcKey::right_ctrl, "rctrl", 0x1D, true},
    {PcKey::left_gui, "lwin", 0x5B, true},
    {PcKey::right_gui, "rwin", 0x5C, true},
    {PcKey::menu, "menu", 0x5D, true},
    {PcKey::print_screen, "printscreen", 0x37, true},
    {PcKey::scroll_lock, "scrolllock", 0x46, false},
    {PcKey::pause, "pause", 0x45, false},
    // The separate editing and cursor keys share the keypad's codes and
    // are told apart only by the prefix.
    {PcKey::insert, "insert", 0x52, true},
    {PcKey::home, "home", 0x47, true},
    {PcKey::page_up, "pageup", 0x49, true},
    {PcKey::delete_key, "delete", 0x53, true},
    {PcKey::end, "end", 0x4F, true},
    {PcKey::page_down, "pagedown", 0x51, true},
    {PcKey::up, "up", 0x48, true},
    {PcKey::left, "left", 0x4B, true},
    {PcKey::down, "down", 0x50, true},
    {PcKey::right, "right", 0x4D, true},
    {PcKey::num_lock, "numlock", 0x45, false},
    {PcKey::kp_divide, "kp-divide", 0x35, true},
    {PcKey::kp_multiply, "kp-multiply", 0x37, false},
    {PcKey::kp_minus, "kp-minus", 0x4A, false},
    {PcKey::kp_plus, "kp-plus", 0x4E, false},
    {PcKey::kp_enter, "kp-enter", 0x1C, true},
    {PcKey::kp_period, "kp-period", 0x53, false},
    {PcKey::kp_0, "kp-0", 0x52, false}, {PcKey::kp_1, "kp-1", 0x4F, false}, {PcKey::kp_2, "kp-2", 0x50, false},
    {PcKey::kp_3, "kp-3", 0x51, false}, {PcKey::kp_4, "kp-4", 0x4B, false}, {PcKey::kp_5, "kp-5", 0x4C, false},
    {PcKey::kp_6, "kp-6", 0x4D, false}, {PcKey::kp_7, "kp-7", 0x47, false}, {PcKey::kp_8, "kp-8", 0x48, false},
    {PcKey::kp_9, "kp-9", 0x49, false},
}};
// clang-format on

constexpr bool table_in_key_order() {
  for (std::size_t i = 0; i < kScanCodes.size(); ++i) {
    if (static_cast<std::size_t>(kScanCodes[i].key) != i) return false;
  }
  return true;
}
static_assert(table_in_key_order(), "one row per key, in the enum's order");

constexpr const ScanCode& scan_code(PcKey key) { return kScanCodes[static_cast<std::size_t>(key)]; }

// The key a script names, or nothing.
std::optional<PcKey> key_named(std::string_view name);

// The bytes the keyboard sends as `key` goes down (make) or comes up
// (break), appended to `out`; none for PcKey::none.
void make_bytes(PcKey key, std::vector<std::uint8_t>& out);
void break_bytes(PcKey key, std::vector<std::uint8_t>& out);
// The same, as the bytes of one press (`pressed`) or one release.
std::vector<std::uint8_t> key_bytes(PcKey key, bool pressed);

}  // namespace unchained::platform
