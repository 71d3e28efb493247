#include "frontends/terminal/terminal_keys.h"

#include <array>

namespace unchained::frontends {

namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr std::size_t kLongestSequence = 64;  // past this it is noise, not a key
constexpr std::size_t kLongestString = 512;   // an answer in an APC string is shorter

// A key as the US layout places it: the key, and the characters it types
// without and with shift.
struct Printable {
  char plain;
  char shifted;
  PcKey key;
};

// clang-format off
constexpr Printable kUsPrintables[] = {
    {'`', '~', PcKey::grave}, {'1', '!', PcKey::digit_1}, {'2', '@', PcKey::digit_2},
    {'3', '#', PcKey::digit_3}, {'4', '$', PcKey::digit_4}, {'5', '%', PcKey::digit_5},
    {'6', '^', PcKey::digit_6}, {'7', '&', PcKey::digit_7}, {'8', '*', PcKey::digit_8},
    {'9', '(', PcKey::digit_9}, {'0', ')', PcKey::digit_0}, {'-', '_', PcKey::minus},
    {'=', '+', PcKey::equals},
    {'q', 'Q', PcKey::q}, {'w', 'W', PcKey::w}, {'e', 'E', PcKey::e}, {'r', 'R', PcKey::r},
    {'t', 'T', PcKey::t}, {'y', 'Y', PcKey::y}, {'u', 'U', PcKey::u}, {'i', 'I', PcKey::i},
    {'o', 'O', PcKey::o}, {'p', 'P', PcKey::p}, {'[', '{', PcKey::left_bracket},
    {']', '}', PcKey::right_bracket},
    {'a', 'A', PcKey::a}, {'s', 'S', PcKey::s}, {'d', 'D', PcKey::d}, {'f', 'F', PcKey::f},
    {'g', 'G', PcKey::g}, {'h', 'H', PcKey::h}, {'j', 'J', PcKey::j}, {'k', 'K', PcKey::k},
    {'l', 'L', PcKey::l}, {';', ':', PcKey::semicolon}, {'\'', '"', PcKey::apostrophe},
    {'\\', '|', PcKey::backslash},
    {'z', 'Z', PcKey::z}, {'x', 'X', PcKey::x}, {'c', 'C', PcKey::c}, {'v', 'V', PcKey::v},
    {'b', 'B', PcKey::b}, {'n', 'N', PcKey::n}, {'m', 'M', PcKey::m}, {',', '<', PcKey::comma},
    {'.', '>', PcKey::period}, {'/', '?', PcKey::slash},
};
// clang-format on

// A key as the US layout places it: the key, and whether shift makes the
// character.
struct Placed {
  PcKey key = PcKey::none;
  bool shifted = false;
};

// The US layout's printable characters, 20h-7Eh. The one table serves text
// from legacy terminals and the protocol's key codes, which are the
// unshifted character of the key.
constexpr std::array<Placed, 95> make_us_layout() {
  std::array<Placed, 95> t{};
  auto put = [&t](char c, PcKey key, bool shifted) { t[static_cast<unsigned char>(c) - 0x20] = {key, shifted}; };
  for (const Printable& p : kUsPrintables) {
    put(p.plain, p.key, false);
    put(p.shifted, p.key, true);
  }
  put(' ', PcKey::space, false);
  return t;
}
constexpr std::array<Placed, 95> kUsLayout = make_us_layout();

Placed us_key(char32_t c) {
  if (c < 0x20 || c > 0x7E) return {};
  return kUsLayout[c - 0x20];
}

// What a byte typed on a legacy terminal means: a key and the modifiers
// held for it. Plus and minus go to the keypad, where the show reads them:
// such a terminal does not tell the keypad's apart from the main row's.
struct Typed {
  PcKey key = PcKey::none;
  std::uint8_t modifiers = 0;
};

Typed legacy_byte(unsigned char b) {
  switch (b) {
    case 0x08:
    case 0x7F: return {PcKey::backspace};
    case 0x09: return {PcKey::tab};
    case 0x0D: return {PcKey::enter};
    case 0x00: return {PcKey::space, kModCtrl};
    case 0x1C: return {PcKey::backslash, kModCtrl};
    case 0x1D: return {PcKey::right_bracket, kModCtrl};
    case 0x1E: return {PcKey::digit_6, kModCtrl};  // Ctrl+^
    case 0x1F: return {PcKey::minus, kModCtrl};    // Ctrl+_
    case '+': return {PcKey::kp_plus};
    case '-': return {PcKey::kp_minus};
    default: break;
  }
  if (b >= 0x01 && b <= 0x1A) return {us_key(static_cast<char32_t>('a' + b - 1)).key, kModCtrl};
  const Placed placed = us_key(b);
  return {placed.key, static_cast<std::uint8_t>(placed.shifted ? kModShift : 0)};
}

// The protocol's key codes: Unicode for keys that type, the Private Use
// Area for the rest. Codes not here are looked up in the US layout.
struct CodedKey {
  unsigned code;
  PcKey key;
};
// clang-format off
constexpr CodedKey kProtocolKeys[] = {
    {27, PcKey::escape},
    {13, PcKey::enter},
    {9, PcKey::tab},
    {8, PcKey::backspace},
    {127, PcKey::backspace},
    {'+', PcKey::kp_plus},  // a layout with its own plus key
    {57358, PcKey::caps_lock},
    {57359, PcKey::scroll_lock},
    {57360, PcKey::num_lock},
    {57361, PcKey::print_screen},
    {57363, PcKey::menu},
    {57399, PcKey::kp_0}, {57400, PcKey::kp_1}, {57401, PcKey::kp_2}, {57402, PcKey::kp_3}, {57403, PcKey::kp_4},
    {57404, PcKey::kp_5}, {57405, PcKey::kp_6}, {57406, PcKey::kp_7}, {57407, PcKey::kp_8}, {57408, PcKey::kp_9},
    {57409, PcKey::kp_period},  // keypad decimal
    {57410, PcKey::kp_divide},
    {57411, PcKey::kp_multiply},
    {57412, PcKey::kp_minus},
    {57413, PcKey::kp_plus},
    {57414, PcKey::kp_enter},
    {57415, PcKey::equals},     // keypad equals
    {57416, PcKey::kp_period},  // keypad separator
    // The keypad's arrows and the rest, as with Num Lock off.
    {57417, PcKey::kp_4}, {57418, PcKey::kp_6}, {57419, PcKey::kp_8}, {57420, PcKey::kp_2}, {57421, PcKey::kp_9},
    {57422, PcKey::kp_3}, {57423, PcKey::kp_7}, {57424, PcKey::kp_1}, {57425, PcKey::kp_0}, {57426, PcKey::kp_period},
    {57427, PcKey::kp_5},  // keypad begin
    {57441, PcKey::left_shift}, {57442, PcKey::left_ctrl}, {57443, PcKey::left_alt}, {57444, PcKey::left_gui},
    {57447, PcKey::right_shift}, {57448, PcKey::right_ctrl}, {57449, PcKey::right_alt}, {57450, PcKey::right_gui},
};
// clang-format on

PcKey protocol_key(unsigned code) {
  for (const CodedKey& k : kProtocolKeys) {
    if (k.code == code) return k.key;
  }
  return us_key(code).key;
}

bool is_modifier_key(PcKey key) {
  switch (key) {
    case PcKey::left_ctrl:
    case PcKey::right_ctrl:
    case PcKey::left_alt:
    case PcKey::right_alt:
    case PcKey::left_shift:
    case PcKey::right_shift:
    case PcKey::left_gui:
    case PcKey::right_gui: return true;
    default: return false;
  }
}

// Keys named by a sequence's final byte: CSI 1;mods X and SS3 X.
PcKey final_byte_key(unsigned char final) {
  switch (final) {
    case 'A': return PcKey::up;
    case 'B': return PcKey::down;
    case 'C': return PcKey::right;
    case 'D': return PcKey::left;
    case 'E': return PcKey::kp_5;  // keypad begin
    case 'F': return PcKey::end;
    case 'H': return PcKey::home;
    case 'P': return PcKey::f1;
    case 'Q': return PcKey::f2;
    case 'R': return PcKey::f3;
    case 'S': return PcKey::f4;
    case 'Z': return PcKey::tab;  // with shift: back tab
    default: return PcKey::none;
  }
}

// The keypad in application mode: SS3 and a letter.
PcKey keypad_application_key(unsigned char final) {
  switch (final) {
    case 'j': return PcKey::kp_multiply;
    case 'k': return PcKey::kp_plus;
    case 'l': return PcKey::kp_period;
    case 'm': return PcKey::kp_minus;
    case 'n': return PcKey::kp_period;
    case 'o': return PcKey::kp_divide;
    case 'p': return PcKey::kp_0;
    case 'q': return PcKey::kp_1;
    case 'r': return PcKey::kp_2;
    case 's': return PcKey::kp_3;
    case 't': return PcKey::kp_4;
    case 'u': return PcKey::kp_5;
    case 'v': return PcKey::kp_6;
    case 'w': return PcKey::kp_7;
    case 'x': return PcKey::kp_8;
    case 'y': return PcKey::kp_9;
    case 'M': return PcKey::kp_enter;
    case 'X': return PcKey::equals;  // keypad equals
    default: return final_byte_key(final);
  }
}

// Keys named by CSI number ~.
PcKey tilde_key(unsigned number) {
  switch (number) {
    case 1:
    case 7: return PcKey::home;
    case 2: return PcKey::insert;
    case 3: return PcKey::delete_key;
    case 4:
    case 8: return PcKey::end;
    case 5: return PcKey::page_up;
    case 6: return PcKey::page_down;
    case 11: return PcKey::f1;
    case 12: return PcKey::f2;
    case 13: return PcKey::f3;
    case 14: return PcKey::f4;
    case 15: return PcKey::f5;
    case 17: return PcKey::f6;
    case 18: return PcKey::f7;
    case 19: return PcKey::f8;
    case 20: return PcKey::f9;
    case 21: return PcKey::f10;
    case 23: return PcKey::f11;
    case 24: return PcKey::f12;
    case 57427: return PcKey::kp_5;  // keypad begin
    default: return PcKey::none;
  }
}

// A CSI sequence's parameters: fields split by ';', sub-fields by ':';
// an empty or absent one is 0 here, and the callers' defaults apply.
struct Parameters {
  static constexpr std::size_t kFields = 4;
  static constexpr std::size_t kSubFields = 3;
  std::array<std::array<unsigned, kSubFields>, kFields> value{};
  std::array<std::array<bool, kSubFields>, kFields> given{};

  unsigned get(std::size_t field, std::size_t sub, unsigned fallback) const {
    return given[field][sub] ? value[field][sub] : fallback;
  }
};

Parameters parse_parameters(std::string_view text) {
  Parameters p;
  std::size_t field = 0;
  std::size_t sub = 0;
  for (const char c : text) {
    if (c == ';') {
      ++field;
      sub = 0;
    } else if (c == ':') {
      ++sub;
    } else if (c >= '0' && c <= '9' && field < Parameters::kFields && sub < Parameters::kSubFields) {
      unsigned& v = p.value[field][sub];
      if (v < 100000000u) v = v * 10 + static_cast<unsigned>(c - '0');
      p.given[field][sub] = true;
    }
  }
  return p;
}

}  // namespace

void TerminalKeyDecoder::feed(std::string_view bytes, Millis now, std::vector<KeyAction>& out) {
  for (const char c : bytes) byte(static_cast<unsigned char>(c), now, out);
}

void TerminalKeyDecoder::expire(Millis now, std::vector<KeyAction>& out) {
  if (sequence_.empty() || now - sequence_since_ < kEscapeWait) return;
  // A sequence cut short is Alt with the key that began it, or noise.
  if (sequence_.size() == 1) {
    out.push_back({KeyAction::Kind::typed, PcKey::escape});
  } else if (sequence_.size() == 2) {
    const Typed t = legacy_byte(static_cast<unsigned char>(sequence_[1]));
    out.push_back({KeyAction::Kind::typed, t.key, static_cast<std::uint8_t>(t.modifiers | kModAlt)});
  }
  sequence_.clear();
}

void TerminalKeyDecoder::byte(unsigned char b, Millis now, std::vector<KeyAction>& out) {
  if (sequence_.empty()) {
    plain_byte(b, now, out);
  } else if (sequence_.size() == 1) {
    byte_after_escape(b, now, out);
  } else if (sequence_[1] == '_') {
    string_byte(b, now, out);
  } else {
    sequence_byte(b, now, out);
  }
}

// An APC string: the graphics protocol's answers start with G. Anything
// else after ESC _ is Alt with the underscore, and the byte a key of its own.
void TerminalKeyDecoder::string_byte(unsigned char b, Millis now, std::vector<KeyAction>& out) {
  if (sequence_.size() == 2 && b != 'G') {
    sequence_.clear();
    const Typed t = legacy_byte('_');
    out.push_back({KeyAction::Kind::typed, t.key, static_cast<std::uint8_t>(t.modifiers | kModAlt)});
    plain_byte(b, now, out);
    return;
  }
  // The string ends with ST (ESC \) or, from some terminals, BEL.
  if (b == 0x07 || (b == '\\' && sequence_.back() == static_cast<char>(kEsc))) {
    if (b == '\\') sequence_.pop_back();
    finish_string(out);
    sequence_.clear();
    return;
  }
  if (sequence_.size() >= kLongestString) {
    sequence_.clear();
    return;
  }
  sequence_.push_back(static_cast<char>(b));
}

void TerminalKeyDecoder::finish_string(std::vector<KeyAction>& out) {
  // ESC _ G keys ; message: "OK", or an error.
  const std::string_view body = std::string_view(sequence_).substr(3);
  const std::size_t semicolon = body.find(';');
  const bool ok = semicolon != std::string_view::npos && body.substr(semicolon + 1) == "OK";
  out.push_back({KeyAction::Kind::graphics_reply, {}, ok ? kGraphicsOk : std::uint8_t{0}});
}

void TerminalKeyDecoder::plain_byte(unsigned char b, Millis now, std::vector<KeyAction>& out) {
  // Characters beyond ASCII type nothing a PC keyboard has.
  if (utf8_left_ > 0 && (b & 0xC0) == 0x80) {
    --utf8_left_;
    return;
  }
  utf8_left_ = 0;
  if (b >= 0x80) {
    utf8_left_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    return;
  }
  if (b == kEsc) {
    sequence_.assign(1, static_cast<char>(b));
    sequence_since_ = now;
    return;
  }
  if (b == 0x03) {
    out.push_back({KeyAction::Kind::interrupt});
    return;
  }
  const Typed t = legacy_byte(b);
  if (t.key != PcKey::none) out.push_back({KeyAction::Kind::typed, t.key, t.modifiers});
}

void TerminalKeyDecoder::byte_after_escape(unsigned char b, Millis now, std::vector<KeyAction>& out) {
  if (b == '[' || b == 'O' || b == '_') {
    sequence_.push_back(static_cast<char>(b));
    return;
  }
  if (b == kEsc) {
    // Escape twice: the first stood alone.
    out.push_back({KeyAction::Kind::typed, PcKey::escape});
    sequence_since_ = now;
    return;
  }
  sequence_.clear();
  if (b >= 0x80) {
    plain_byte(b, now, out);
    return;
  }
  // Alt and the key, as a legacy terminal writes it.
  const Typed t = legacy_byte(b);
  if (t.key != PcKey::none)
    out.push_back({KeyAction::Kind::typed, t.key, static_cast<std::uint8_t>(t.modifiers | kModAlt)});
}

void TerminalKeyDecoder::sequence_byte(unsigned char b, Millis now, std::vector<KeyAction>& out) {
  if (b >= 0x20 && b <= 0x3F && sequence_.size() < kLongestSequence) {
    sequence_.push_back(static_cast<char>(b));  // parameters
    return;
  }
  if (b >= 0x40 && b <= 0x7E) {
    sequence_.push_back(static_cast<char>(b));
    finish_sequence(out);
    sequence_.clear();
    return;
  }
  // Anything else breaks the sequence off; the byte starts afresh.
  sequence_.clear();
  plain_byte(b, now, out);
}

void TerminalKeyDecoder::finish_sequence(std::vector<KeyAction>& out) {
  const auto final = static_cast<unsigned char>(sequence_.back());
  std::string_view body(sequence_);
  body = body.substr(2, body.size() - 3);
  const Parameters p = parse_parameters(body);
  const unsigned modifiers_field = p.get(1, 0, 1);
  const auto modifiers =
      static_cast<std::uint8_t>((modifiers_field > 0 ? modifiers_field - 1 : 0) & (kModShift | kModAlt | kModCtrl));
  const unsigned event = p.get(1, 1, 1);

  if (sequence_[1] == 'O') {
    key_event(keypad_application_key(final), modifiers, event, 0, out);
    return;
  }
  const char marker = body.empty() ? '\0' : body.front();
  if (marker == '?') {
    if (final == 'u') {
      const unsigned flags = p.get(0, 0, 0);
      reports_releases_ = reports_releases_ || (flags & 0x02);
      out.push_back({KeyAction::Kind::protocol, {}, static_cast<std::uint8_t>(flags)});
    } else if (final == 'c') {
      out.push_back({KeyAction::Kind::device_attributes});
    }
    return;  // other replies say nothing of keys
  }
  if (marker == '<' || marker == '=' || marker == '>') return;

  switch (final) {
    case 'u': {
      // The base layout key, where the terminal gives it, is the key's place
      // on a PC keyboard whatever the layout.
      const unsigned code = p.get(0, 2, 0) != 0 ? p.get(0, 2, 0) : p.get(0, 0, 0);
      key_event(protocol_key(code), modifiers, event, code, out);
      return;
    }
    case '~': key_event(tilde_key(p.get(0, 0, 0)), modifiers, event, 0, out); return;
    case 'n':
      if (body == "0" || body == "3") out.push_back({KeyAction::Kind::status_reply});
      return;
    default:
      // Unmodified, these are bare; the protocol writes CSI 1;mods X.
      if (!body.empty() && p.get(0, 0, 1) != 1) return;
      // A bare CSI Z is back tab: Tab with shift.
      key_event(final_byte_key(final), final == 'Z' && body.empty() ? kModShift : modifiers, event, 0, out);
      return;
  }
}

void TerminalKeyDecoder::key_event(PcKey key, std::uint8_t modifiers, unsigned event, unsigned code,
                                   std::vector<KeyAction>& out) {
  // Event types 2 and 3 exist only where releases are reported.
  if (event == 2 || event == 3) reports_releases_ = true;
  // What the terminal would have turned into signals, had the protocol
  // not made them keys.
  if ((code == 'c' || code == 'z') && modifiers == kModCtrl) {
    if (event == 1) out.push_back({code == 'c' ? KeyAction::Kind::interrupt : KeyAction::Kind::suspend});
    return;
  }
  if (key == PcKey::none) return;
  // A modifier key's own event carries its own bit; the key says it all.
  if (is_modifier_key(key)) modifiers = 0;
  if (!reports_releases_) {
    out.push_back({KeyAction::Kind::typed, key, modifiers});
    return;
  }
  const KeyAction::Kind kind = event == 3   ? KeyAction::Kind::release
                               : event == 2 ? KeyAction::Kind::repeat
                                            : KeyAction::Kind::press;
  out.push_back({kind, key, modifiers});
}

}  // namespace unchained::frontends
