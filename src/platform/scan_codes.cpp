#include "platform/scan_codes.h"

namespace unchained::platform {

namespace {

constexpr std::uint8_t kExtendedPrefix = 0xE0;
constexpr std::uint8_t kPausePrefix = 0xE1;

void code_bytes(const ScanCode& code, std::uint8_t bits, std::vector<std::uint8_t>& out) {
  if (code.extended) out.push_back(kExtendedPrefix);
  out.push_back(static_cast<std::uint8_t>(code.make | bits));
}

// Print Screen poses as a Left Shift with the prefix, then keypad '*' with
// it, so that old software reading plain codes sees something harmless.
constexpr ScanCode kFakeShift{PcKey::left_shift, "", scan_code(PcKey::left_shift).make, true};

// Pause sends its make and break together on the press, posing as Ctrl and
// Num Lock behind E1h, and nothing when it is let go: it has no release of
// its own.
void pause_bytes(std::vector<std::uint8_t>& out) {
  for (const std::uint8_t bits : {std::uint8_t{0}, kBreakBit}) {
    out.push_back(kPausePrefix);
    out.push_back(static_cast<std::uint8_t>(scan_code(PcKey::left_ctrl).make | bits));
    out.push_back(static_cast<std::uint8_t>(scan_code(PcKey::pause).make | bits));
  }
}

}  // namespace

std::optional<PcKey> key_named(std::string_view name) {
  if (name.empty()) return {};
  for (const ScanCode& code : kScanCodes) {
    if (code.name == name) return code.key;
  }
  return {};
}

void make_bytes(PcKey key, std::vector<std::uint8_t>& out) {
  switch (key) {
    case PcKey::none: return;
    case PcKey::print_screen:
      code_bytes(kFakeShift, 0, out);
      code_bytes(scan_code(key), 0, out);
      return;
    case PcKey::pause: pause_bytes(out); return;
    default: code_bytes(scan_code(key), 0, out); return;
  }
}

void break_bytes(PcKey key, std::vector<std::uint8_t>& out) {
  switch (key) {
    case PcKey::none:
    case PcKey::pause: return;
    case PcKey::print_screen:
      code_bytes(scan_code(key), kBreakBit, out);
      code_bytes(kFakeShift, kBreakBit, out);
      return;
    default: code_bytes(scan_code(key), kBreakBit, out); return;
  }
}

std::vector<std::uint8_t> key_bytes(PcKey key, bool pressed) {
  std::vector<std::uint8_t> bytes;
  if (pressed) {
    make_bytes(key, bytes);
  } else {
    break_bytes(key, bytes);
  }
  return bytes;
}

}  // namespace unchained::platform
