#include "frontends/common/key_script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <utility>

namespace unchained::frontends {

namespace {

constexpr std::array<std::pair<std::string_view, std::uint8_t>, 8> kNamedKeys = {{
    {"esc", 0x01}, {"space", 0x39}, {"enter", 0x1C}, {"kp-plus", 0x4E},
    {"kp-minus", 0x4A}, {"lctrl", 0x1D}, {"lalt", 0x38}, {"lshift", 0x2A},
}};

// Set 1 make codes of the letters a..z and the digits 0..9.
constexpr std::array<std::uint8_t, 26> kLetters = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                                   0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                                   0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
constexpr std::array<std::uint8_t, 10> kDigits = {0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};

std::optional<std::uint8_t> hex_code(std::string_view text) {
  if (text.size() < 3 || text.size() > 4 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return {};
  unsigned value = 0;
  const auto digits = text.substr(2);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  if (error != std::errc{} || end != digits.data() + digits.size()) return {};
  return static_cast<std::uint8_t>(value);
}

}  // namespace

std::optional<std::uint64_t> parse_frame_number(std::string_view text) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return {};
  }
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return {};
  return value;
}

std::optional<std::uint8_t> make_code_of(std::string_view name) {
  for (const auto& [key, code] : kNamedKeys)
    if (key == name) return code;
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return kLetters[name[0] - 'a'];
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return kDigits[name[0] - '0'];
  return hex_code(name);
}

std::vector<ScriptedKey> parse_key_script(std::string_view script) {
  std::vector<ScriptedKey> events;
  std::size_t start = 0;
  while (start <= script.size()) {
    const std::size_t comma = std::min(script.find(',', start), script.size());
    const std::string_view event = script.substr(start, comma - start);
    const std::string quoted = "key event \"" + std::string(event) + "\"";
    const std::size_t colon = event.find(':');
    if (colon == std::string_view::npos || colon + 1 >= event.size()) {
      throw KeyScriptError(quoted + ": expected FRAME:+KEY or FRAME:-KEY");
    }
    const auto frame = parse_frame_number(event.substr(0, colon));
    if (!frame) throw KeyScriptError(quoted + ": the frame is not a number");
    const char direction = event[colon + 1];
    if (direction != '+' && direction != '-') throw KeyScriptError(quoted + ": expected + or - before the key");
    const auto code = make_code_of(event.substr(colon + 2));
    if (!code) throw KeyScriptError(quoted + ": unknown key");
    events.push_back({*frame, direction == '+' ? *code : static_cast<std::uint8_t>(*code | 0x80)});
    start = comma + 1;
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptedKey& a, const ScriptedKey& b) { return a.frame < b.frame; });
  return events;
}

}  // namespace unchained::frontends
