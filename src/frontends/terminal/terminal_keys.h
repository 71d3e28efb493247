#pragma once
// What a terminal's input bytes say about the PC keyboard. A terminal that
// speaks the kitty keyboard protocol with event types reports each key's
// press and release; any other sends text and legacy escape sequences,
// which say only that a key was typed. A lone Escape byte is told from the
// start of a sequence by how long the next byte takes. The terminal's
// answers to the front-end's queries come in on the same bytes and are
// told apart from keys: status, the keyboard protocol's flags, the device
// attributes, and the graphics protocol's (an APC string, ESC _ G ... ST).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scan_codes.h"

namespace unchained::frontends {

using platform::PcKey;

// Modifier keys held around a key, one bit each (the protocol's own bits).
inline constexpr std::uint8_t kModShift = 0x01;
inline constexpr std::uint8_t kModAlt = 0x02;
inline constexpr std::uint8_t kModCtrl = 0x04;

// A graphics answer that says the command went through, in KeyAction::modifiers.
inline constexpr std::uint8_t kGraphicsOk = 0x01;

struct KeyAction {
  enum class Kind : std::uint8_t {
    typed,   // went down and no release will be reported: held a little, then let go
    press,   // went down; its release will be reported
    repeat,  // held down: the keyboard's typematic repeat
    release,
    interrupt,          // Ctrl+C: the host's, never the PC's
    suspend,            // Ctrl+Z, sent as a key by the protocol: the host's too
    protocol,           // the terminal answered the keyboard protocol query; `flags` in `modifiers`
    status_reply,       // the terminal answered a status request: all written before it is shown
    device_attributes,  // the terminal answered the primary device attributes request
    graphics_reply,     // the terminal answered a kitty graphics command; kGraphicsOk in `modifiers`
  };
  Kind kind = Kind::typed;
  PcKey key = PcKey::none;
  std::uint8_t modifiers = 0;
  friend bool operator==(const KeyAction&, const KeyAction&) = default;
};

class TerminalKeyDecoder {
 public:
  using Millis = std::int64_t;
  // Terminals write a whole sequence at once; a gap this long after an
  // Escape byte means the Escape key itself.
  static constexpr Millis kEscapeWait = 40;

  // Decodes bytes read at `now` (milliseconds on any steady clock).
  void feed(std::string_view bytes, Millis now, std::vector<KeyAction>& out);
  // Settles an Escape left waiting since before now - kEscapeWait.
  void expire(Millis now, std::vector<KeyAction>& out);

  // Whether the terminal reports releases (it said so, or sent one).
  bool reports_releases() const { return reports_releases_; }

 private:
  void byte(unsigned char b, Millis now, std::vector<KeyAction>& out);
  void plain_byte(unsigned char b, Millis now, std::vector<KeyAction>& out);
  void byte_after_escape(unsigned char b, Millis now, std::vector<KeyAction>& out);
  void sequence_byte(unsigned char b, Millis now, std::vector<KeyAction>& out);
  void finish_sequence(std::vector<KeyAction>& out);
  void string_byte(unsigned char b, Millis now, std::vector<KeyAction>& out);
  void finish_string(std::vector<KeyAction>& out);
  void key_event(PcKey key, std::uint8_t modifiers, unsigned event, unsigned code, std::vector<KeyAction>& out);

  std::string sequence_;  // an escape sequence begun but not ended, from its ESC
  Millis sequence_since_ = 0;
  unsigned utf8_left_ = 0;  // continuation bytes of a character no PC key types
  bool reports_releases_ = false;
};

}  // namespace unchained::frontends
