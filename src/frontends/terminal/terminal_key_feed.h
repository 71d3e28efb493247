#pragma once
// Key actions turned into scan code set 1 bytes on the display's clock.
// A key only said to be typed is held for a tenth of a second of virtual
// time: its modifiers' makes and its make now, its break and theirs later,
// so a program that waits for a release, or reads a chord, sees one. Keys
// whose releases the terminal reports go down and up when it says.

#include <cstdint>
#include <optional>
#include <vector>

#include "frontends/terminal/terminal_keys.h"
#include "platform/vga/vga_timing.h"

namespace unchained::frontends {

class ScanCodeFeed {
 public:
  static constexpr platform::Tick kTypedHold = 100 * platform::kTicksPerMillisecond;

  // The bytes `action` sends at virtual time `now`, appended to `out`.
  void apply(const KeyAction& action, platform::Tick now, std::vector<std::uint8_t>& out);
  // The breaks of typed keys that are due by `now`.
  void release_due(platform::Tick now, std::vector<std::uint8_t>& out);
  // The breaks of every key down, whose releases will never be reported
  // (the terminal was given back meanwhile).
  void release_all(std::vector<std::uint8_t>& out);

 private:
  struct Held {
    PcKey key;
    std::uint8_t modifiers;  // put down for this key alone
  };
  void type(const KeyAction& action, platform::Tick now, std::vector<std::uint8_t>& out);
  void press(const KeyAction& action, std::vector<std::uint8_t>& out);
  void release(PcKey key, std::vector<std::uint8_t>& out);
  void release_typed(std::vector<std::uint8_t>& out);
  void modifiers_down(std::uint8_t modifiers, std::vector<std::uint8_t>& out);
  void modifiers_up(std::uint8_t modifiers, std::vector<std::uint8_t>& out);

  std::optional<Held> typed_;  // a typed key still down
  platform::Tick typed_release_ = 0;
  // Keys down by the terminal's report, with the modifiers the feed put
  // down for them because the terminal gave them only as flags.
  std::vector<Held> pressed_;
  std::uint8_t modifier_keys_down_ = 0;  // modifiers the terminal reported as keys
};

}  // namespace unchained::frontends
