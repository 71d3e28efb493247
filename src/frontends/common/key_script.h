#pragma once
// Scripted key events: "FRAME:+KEY" (make) and "FRAME:-KEY" (break),
// comma-separated; KEY a key's name (esc, space, enter, kp-plus, kp-minus,
// lctrl, lalt, lshift, a-z, 0-9, and every other key of the PC keyboard)
// or one scan code byte in hex (0x4e). A named key sends all its bytes,
// the E0h prefix first where it has one, at the same frame.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/common/run_options.h"

namespace unchained::frontends {

struct KeyScriptError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

// Events in frame order; those of one frame keep the order written.
std::vector<ScriptedKey> parse_key_script(std::string_view script);  // throws KeyScriptError

// A script file: scripts as above on as many lines as it takes, blank lines
// and those that start with "#" skipped; a fault names its line.
std::vector<ScriptedKey> parse_key_file(std::string_view text);  // throws KeyScriptError

// What --keys gives: a script, or "@FILE" for one in a file ("@-": standard
// input) of at most kKeyFileLimit bytes, for scripts longer than a command
// line may be.
inline constexpr std::size_t kKeyFileLimit = 16 * 1024 * 1024;
std::vector<ScriptedKey> parse_key_option(std::string_view option);  // throws KeyScriptError

// A display frame number: decimal, as every number on the command line.
std::optional<std::uint64_t> parse_frame_number(std::string_view text);

// The names a script may give keys, for the command line's help: separated
// by spaces, a run of letters, digits or numbered keys as its ends
// ("a..z"), broken into lines of at most `width` characters.
std::string key_names_for_help(std::size_t width = 72);

}  // namespace unchained::frontends
