#include "frontends/terminal/terminal_keys.h"

#include <array>

namespace unchained::frontends {

namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr std::size_t kLongestSequence = 64;  // past this it is noise, not a key

constexpr PcKey plain(std::uint8_t make) { return {make, false}; }
constexpr PcKey extended(std::uint8_t make) { return {make, true}; }

constexpr PcKey kEscape = plain(0x01);
constexpr PcKey kBackspace = plain(0x0E);
constexpr PcKey kTab = plain(0x0F);
constexpr PcKey kEnter = plain(0x1C);
constexpr PcKey kSpaceKey = plain(0x39);
constexpr PcKey kKeypadMinus = plain(0x4A);
constexpr PcKey kKeypadPlus = plain(0x4E);
constexpr PcKey kKeypadBegin = plain(0x4C);
constexpr PcKey kUp = extended(0x48);
constexpr PcKey kDown = extended(0x50);
constexpr PcKey kRight = extended(0x4D);
constexpr PcKey kLeft = extended(0x4B);
constexpr PcKey kHome = extended(0x47);
constexpr PcKey kEnd = extended(0x4F);
constexpr PcKey kInsert = extended(0x52);
constexpr PcKey kDelete = extended(0x53);
constexpr PcKey kPageUp = extended(0x49);
constexpr PcKey kPageDown = extended(0x51);
constexpr PcKey kKeypadDivide = extended(0x35);
constexpr PcKey kKeypadEnter = extended(0x1C);

// A key as the US layout places it: the key, and whether shift makes the
// character.
struct Placed {
  PcKey key;
  bool shifted = false;
};

// The US layout's printable characters, 20h-7Eh. The one table serves text
// from legacy terminals and the protocol's key codes, which are the
// unshifted character of the key.
constexpr std::array<Placed, 95> make_us_layout() {
  std::array<Placed, 95> t{};
  auto put = [&t](char c, std::uint8_t make, bool shifted) { t[static_cast<unsigned char>(c) - 0x20] = {plain(make), shifted}; };
  const char* const rows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
  const char* const shifted_rows[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "|ZXCVBNM<>?"};
  const std::uint8_t first_make[] = {0x02, 0x10, 0x1E, 0x2B};
  for (int r = 0; r < 4; ++r) {
    for (int i = 0; rows[r][i] != '\0'; ++i) {
      const auto make = static_cast<std::uint8_t>(first_make[r] + i);
      put(rows[r][i], make, false);
      put(shifted_rows[r][i], make, true);
    }
  }
  put(' ', 0x39, false);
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
  PcKey key;
  std::uint8_t modifiers = 0;
};

Typed legacy_byte(unsigned char b) {
  switch (b) {
    case 0x08:
    case 0x7F: return {kBackspace};
    case 0x09: return {kTab};
    case 0x0D: return {kEnter};
    case 0x00: return {kSpaceKey, kModCtrl};
    case 0x1C: return {plain(0x2B), kModCtrl};  // Ctrl+backslash
    case 0x1D: return {plain(0x1B), kModCtrl};  // Ctrl+]
    case 0x1E: return {plain(0x07), kModCtrl};  // Ctrl+^ (the 6 key)
    case 0x1F: return {plain(0x0C), kModCtrl};  // Ctrl+_ (the minus key)
    case '+': return {kKeypadPlus};
    case '-': return {kKeypadMinus};
    default: break;
  }
  if (b >= 0x01 && b <= 0x1A) return {us_key(static_cast<char32_t>('a' + b - 1)).key, kModCtrl};
  const Placed placed = us_key(b);
  return {placed.key, static_cast<std::uint8_t>(placed.shifted ? kModShift : 0)};
}

// The protocol's key codes: Unicode for keys that type, the Private Use
// Area for the rest.
PcKey protocol_key(unsigned code) {
  switch (code) {
    case 27: return kEscape;
    case 13: return kEnter;
    case 9: return kTab;
    case 8:
    case 127: return kBackspace;
    case '+': return kKeypadPlus;  // a layout with its own plus key
    case 57358: return plain(0x3A);      // caps lock
    case 57359: return plain(0x46);      // scroll lock
    case 57360: return plain(0x45);      // num lock
    case 57361: return extended(0x37);   // print screen
    case 57363: return extended(0x5D);   // menu
    case 57399: return plain(0x52);      // keypad 0-9
    case 57400: return plain(0x4F);
    case 57401: return plain(0x50);
    case 57402: return plain(0x51);
    case 57403: return plain(0x4B);
    case 57404: return plain(0x4C);
    case 57405: return plain(0x4D);
    case 57406: return plain(0x47);
    case 57407: return plain(0x48);
    case 57408: return plain(0x49);
    case 57409: return plain(0x53);      // keypad decimal
    case 57410: return kKeypadDivide;
    case 57411: return plain(0x37);      // keypad multiply
    case 57412: return kKeypadMinus;
    case 57413: return kKeypadPlus;
    case 57414: return kKeypadEnter;
    case 57415: return plain(0x0D);      // keypad equals
    case 57416: return plain(0x53);      // keypad separator
    case 57417: return plain(0x4B);      // keypad arrows and the rest, as with num lock off
    case 57418: return plain(0x4D);
    case 57419: return plain(0x48);
    case 57420: return plain(0x50);
    case 57421: return plain(0x49);
    case 57422: return plain(0x51);
    case 57423: return plain(0x47);
    case 57424: return plain(0x4F);
    case 57425: return plain(0x52);
    case 57426: return plain(0x53);
    case 57427: return kKeypadBegin;
    case 57441: return plain(0x2A);      // left shift
    case 57442: return plain(0x1D);      // left control
    case 57443: return plain(0x38);      // left alt
    case 57444: return extended(0x5B);   // left super
    case 57447: return plain(0x36);      // right shift
    case 57448: return extended(0x1D);   // right control
    case 57449: return extended(0x38);   // right alt
    case 57450: return extended(0x5C);   // right super
    default: break;
  }
  return us_key(code).key;
}

bool is_modifier_key(PcKey key) {
  switch (key.make) {
    case 0x1D:
    case 0x38: return true;                   // control and alt, left or right
    case 0x2A:
    case 0x36: return !key.extended;          // the shifts
    case 0x5B:
    case 0x5C: return key.extended;           // super
    default: return false;
  }
}

// Keys named by a sequence's final byte: CSI 1;mods X and SS3 X.
PcKey final_byte_key(unsigned char final) {
  switch (final) {
    case 'A': return kUp;
    case 'B': return kDown;
    case 'C': return kRight;
    case 'D': return kLeft;
    case 'E': return kKeypadBegin;
    case 'F': return kEnd;
    case 'H': return kHome;
    case 'P': return plain(0x3B);  // F1-F4
    case 'Q': return plain(0x3C);
    case 'R': return plain(0x3D);
    case 'S': return plain(0x3E);
    case 'Z': return kTab;         // with shift: back tab
    default: return {};
  }
}

// The keypad in application mode: SS3 and a letter.
PcKey keypad_application_key(unsigned char final) {
  switch (final) {
    case 'j': return plain(0x37);
    case 'k': return kKeypadPlus;
    case 'l': return plain(0x53);
    case 'm': return kKeypadMinus;
    case 'n': return plain(0x53);
    case 'o': return kKeypadDivide;
    case 'p': return plain(0x52);
    case 'q': return plain(0x4F);
    case 'r': return plain(0x50);
    case 's': return plain(0x51);
    case 't': return plain(0x4B);
    case 'u': return plain(0x4C);
    case 'v': return plain(0x4D);
    case 'w': return plain(0x47);
    case 'x': return plain(0x48);
    case 'y': return plain(0x49);
    case 'M': return kKeypadEnter;
    case 'X': return plain(0x0D);
    default: return final_byte_key(final);
  }
}

// Keys named by CSI number ~.
PcKey tilde_key(unsigned number) {
  switch (number) {
    case 1:
    case 7: return kHome;
    case 2: return kInsert;
    case 3: return kDelete;
    case 4:
    case 8: return kEnd;
    case 5: return kPageUp;
    case 6: return kPageDown;
    case 11: return plain(0x3B);
    case 12: return plain(0x3C);
    case 13: return plain(0x3D);
    case 14: return plain(0x3E);
    case 15: return plain(0x3F);
    case 17: return plain(0x40);
    case 18: return plain(0x41);
    case 19: return plain(0x42);
    case 20: return plain(0x43);
    case 21: return plain(0x44);
    case 23: return plain(0x57);
    case 24: return plain(0x58);
    case 57427: return kKeypadBegin;
    default: return {};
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
    out.push_back({KeyAction::Kind::typed, kEscape});
  } else if (sequence_.size() == 2) {
    const Typed t = legacy_byte(static_cast<unsigned char>(sequence_[1]));
    out.push_back({KeyAction::Kind::typed, t.key, static_cast<std::uint8_t>(t.modifiers | kModAlt)});
  }
  sequence_.clear();
}

void TerminalKeyDecoder::byte(unsigned char b, Millis now, std::vector<KeyAction>& out) {
  if (sequence_.empty()) {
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
    if (t.key.make != 0) out.push_back({KeyAction::Kind::typed, t.key, t.modifiers});
    return;
  }

  if (sequence_.size() == 1) {
    if (b == '[' || b == 'O') {
      sequence_.push_back(static_cast<char>(b));
    } else if (b == kEsc) {
      // Escape twice: the first stood alone.
      out.push_back({KeyAction::Kind::typed, kEscape});
      sequence_since_ = now;
    } else {
      sequence_.clear();
      if (b >= 0x80) {
        byte(b, now, out);
        return;
      }
      const Typed t = legacy_byte(b);
      if (t.key.make != 0) out.push_back({KeyAction::Kind::typed, t.key, static_cast<std::uint8_t>(t.modifiers | kModAlt)});
    }
    return;
  }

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
  byte(b, now, out);
}

void TerminalKeyDecoder::finish_sequence(std::vector<KeyAction>& out) {
  const auto final = static_cast<unsigned char>(sequence_.back());
  std::string_view body(sequence_);
  body = body.substr(2, body.size() - 3);
  const Parameters p = parse_parameters(body);
  const unsigned modifiers_field = p.get(1, 0, 1);
  const auto modifiers = static_cast<std::uint8_t>((modifiers_field > 0 ? modifiers_field - 1 : 0) & (kModShift | kModAlt | kModCtrl));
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
    }
    return;  // other replies (device attributes and such) say nothing of keys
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
    case '~':
      key_event(tilde_key(p.get(0, 0, 0)), modifiers, event, 0, out);
      return;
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
  if (key.make == 0) return;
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
