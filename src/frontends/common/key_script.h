#pragma once
// Scripted key events: "FRAME:+KEY" (make) and "FRAME:-KEY" (break),
// comma-separated; KEY a name (esc, space, enter, kp-plus, kp-minus, lctrl,
// lalt, lshift, a-z, 0-9) or a scan code in hex (0x4e).

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "frontends/common/run_options.h"

namespace unchained::frontends {

struct KeyScriptError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

// Events in frame order; those of one frame keep the order written.
std::vector<ScriptedKey> parse_key_script(std::string_view script);  // throws KeyScriptError

// A display frame number: decimal digits only, within 64 bits.
std::optional<std::uint64_t> parse_frame_number(std::string_view text);

// The make code of a named key, or nothing.
std::optional<std::uint8_t> make_code_of(std::string_view name);

}  // namespace unchained::frontends
