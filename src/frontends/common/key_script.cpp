/*
 * Turns scripted key events into a list of frame and byte pairs sorted by frame, and builds the
 * key name list for the help. parse_key_option() chooses between parse_key_script() and, once the
 * file is read, parse_key_file(); both gather events with add_events() and sort once at the end.
 * Errors gain context on their way out: the event, then the line, then the path.
 */
#include "frontends/common/key_script.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "frontends/common/decimal_number.h"
#include "frontends/common/input_file.h"
#include "platform/scan_codes.h"

namespace unchained::frontends {

namespace {

// The length check leaves one or two hex digits, so the value is at most 0xFF and the cast loses
// nothing. from_chars takes no "0x" itself, and comparing `end` refuses trailing characters, as in
// "0x4g".
std::optional<std::uint8_t> hex_code(std::string_view text) {
  if (text.size() < 3 || text.size() > 4 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return {};
  unsigned value = 0;
  const auto digits = text.substr(2);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  if (error != std::errc{} || end != digits.data() + digits.size()) return {};
  return static_cast<std::uint8_t>(value);
}

// The bytes one event sends: a named key's make or break, or the byte given.
std::optional<std::vector<std::uint8_t>> event_bytes(std::string_view key, bool make) {
  // Names are tried first, so text is read as hex only if no key has that name.
  if (const auto pc_key = platform::key_named(key)) return platform::key_bytes(*pc_key, make);
  const auto code = hex_code(key);
  if (!code) return {};
  return std::vector<std::uint8_t>{make ? *code : static_cast<std::uint8_t>(*code | platform::kBreakBit)};
}

// A name's stem and number: "f11" is ("f", 11), "7" ("", 7); a single
// letter counts as a number of its own.
struct Numbered {
  std::string_view stem;
  int number = -1;  // -1: not numbered
};

Numbered numbered(std::string_view name) {
  // Letters share the empty stem with digit keys; starting at 1000 keeps "b" from counting as the
  // successor of "0".
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return {{}, name[0] - 'a' + 1000};
  // For a name of digits only, npos + 1 wraps to 0: the stem is empty and the whole name is the
  // number.
  const std::size_t digits = name.find_last_not_of("0123456789") + 1;
  if (digits == name.size()) return {};
  int number = 0;
  std::from_chars(name.data() + digits, name.data() + name.size(), number);
  return {name.substr(0, digits), number};
}

bool follows(std::string_view name, std::string_view previous) {
  const Numbered a = numbered(previous);
  const Numbered b = numbered(name);
  // Without the test on a.number, an unnumbered name (-1, empty stem) would seem to be followed by
  // "0", as -1 + 1 = 0.
  return a.number >= 0 && b.number == a.number + 1 && a.stem == b.stem;
}

// Names in the table's order, runs of three or more as "first..last".
std::vector<std::string> help_words() {
  std::vector<std::string> words;
  const auto& table = platform::kScanCodes;
  for (std::size_t i = 1; i < table.size();) {
    // `end` stops one past the run, so end - i is its length, at least 1, and the outer loop moves
    // on.
    std::size_t end = i + 1;
    while (end < table.size() && follows(table[end].name, table[end - 1].name)) ++end;
    if (end - i >= 3) {
      words.push_back(std::string(table[i].name) + ".." + std::string(table[end - 1].name));
    } else {
      for (std::size_t k = i; k < end; ++k) words.emplace_back(table[k].name);
    }
    i = end;
  }
  return words;
}

}  // namespace

std::optional<std::uint64_t> parse_frame_number(std::string_view text) { return parse_decimal(text); }

namespace {

// Dropping '\r' too lets files with CRLF line ends parse.
std::string_view trimmed(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// The events of one script (comma-separated), appended as written.
void add_events(std::string_view script, std::vector<ScriptedKey>& events) {
  std::size_t start = 0;
  // With <=, an empty script or a trailing comma ("5:+a,") yields an empty event, which is refused
  // below.
  while (start <= script.size()) {
    const std::size_t comma = std::min(script.find(',', start), script.size());
    const std::string_view event = trimmed(script.substr(start, comma - start));
    const std::string quoted = "key event \"" + std::string(event) + "\"";
    const std::size_t colon = event.find(':');
    // The second test keeps event[colon + 1] below in range.
    if (colon == std::string_view::npos || colon + 1 >= event.size()) {
      throw KeyScriptError(quoted + ": expected FRAME:+KEY or FRAME:-KEY");
    }
    const auto frame = parse_frame_number(event.substr(0, colon));
    if (!frame) throw KeyScriptError(quoted + ": the frame is not a number");
    const char direction = event[colon + 1];
    if (direction != '+' && direction != '-') throw KeyScriptError(quoted + ": expected + or - before the key");
    const auto bytes = event_bytes(event.substr(colon + 2), direction == '+');
    if (!bytes) throw KeyScriptError(quoted + ": unknown key");
    for (const std::uint8_t byte : *bytes) events.push_back({*frame, byte});
    start = comma + 1;
  }
}

// The sort must be stable: a named key's bytes share a frame and have to stay in sequence, prefix
// first.
void in_frame_order(std::vector<ScriptedKey>& events) {
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptedKey& a, const ScriptedKey& b) { return a.frame < b.frame; });
}
}  // namespace

std::vector<ScriptedKey> parse_key_script(std::string_view script) {
  std::vector<ScriptedKey> events;
  add_events(script, events);
  in_frame_order(events);
  return events;
}

std::vector<ScriptedKey> parse_key_file(std::string_view text) {
  std::vector<ScriptedKey> events;
  std::size_t number = 0;
  // With <, a final newline starts no further line, and an empty text gives no events.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = trimmed(text.substr(start, end - start));
    // Counted before blank lines and comments are skipped, so the number matches the line's place
    // in the file.
    ++number;
    start = end + 1;
    if (line.empty() || line[0] == '#') continue;
    try {
      add_events(line, events);
    } catch (const KeyScriptError& error) {
      throw KeyScriptError("line " + std::to_string(number) + ": " + error.what());
    }
  }
  // Sorting after the last line lets lines name frames in any order.
  in_frame_order(events);
  return events;
}

std::vector<ScriptedKey> parse_key_option(std::string_view option) {
  // An empty option goes to parse_key_script(), which throws for it.
  if (option.empty() || option[0] != '@') return parse_key_script(option);
  const std::string path(option.substr(1));
  std::string fault;
  const auto text = read_input_file(path, kKeyFileLimit, fault);
  if (!text) throw KeyScriptError(fault);
  try {
    return parse_key_file(*text);
  } catch (const KeyScriptError& error) {
    throw KeyScriptError(path + " " + error.what());
  }
}

std::string key_names_for_help(std::size_t width) {
  std::string text;
  std::size_t line_start = 0;
  for (const std::string& word : help_words()) {
    if (!text.empty()) {
      // The 1 is the space: at width 72, a line of 68 takes a word of 3 (68 + 1 + 3 = 72) but not
      // one of 4.
      const bool fits = text.size() - line_start + 1 + word.size() <= width;
      text += fits ? ' ' : '\n';
      // Set after the newline is appended, so the newline is not counted in the new line's length.
      if (!fits) line_start = text.size();
    }
    text += word;
  }
  return text;
}

}  // namespace unchained::frontends
