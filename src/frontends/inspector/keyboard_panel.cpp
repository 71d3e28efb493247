/*
 * Draws the keyboard controller as text running down the panel: the byte at the port, the first
 * bytes waiting, then the latest ones delivered. One running y places every line, so the delivered
 * list moves down as more waiting bytes are shown.
 */
#include <algorithm>
#include <string>

#include "frontends/inspector/panels.h"
#include "platform/number_text.h"
#include "platform/scan_codes.h"

namespace unchained::frontends::inspector {

using platform::decimal;
using platform::fraction;
using platform::hex;
using platform::joined;

namespace {

constexpr std::size_t kWaitingShown = 4;
constexpr std::size_t kDeliveredShown = 10;

// A set 1 byte as the key and the way it went, "esc up".
std::string key_of(std::uint8_t byte) {
  // The prefix of an extended key, tested first because it is no key of its own. Each byte is
  // named by itself, so the one after it is looked up among the plain keys.
  if (byte == 0xE0) return "extended";
  // Clearing the break bit gives the code the table holds: 81h becomes 01h, and the bit makes it
  // "up".
  const auto make = static_cast<std::uint8_t>(byte & ~platform::kBreakBit);
  for (const platform::ScanCode& code : platform::kScanCodes) {
    if (!code.extended && code.make == make && !code.name.empty()) {
      return std::string(code.name) + (byte & platform::kBreakBit ? " up" : " down");
    }
  }
  return "";
}

std::string byte_line(const platform::TimedByte& b) {
  std::string key = key_of(b.byte);
  // Padded to 11 characters so that the times line up; the max keeps a longer name from being cut.
  key.resize(std::max<std::size_t>(key.size(), 11), ' ');
  return joined({hex(b.byte, 2), "h ", key, " ", fraction(b.time, platform::kTicksPerMillisecond, 2, 10), " ms"});
}

}  // namespace

void draw_keyboard(Canvas& canvas, const platform::KeyboardView& keyboard) {
  draw_title(canvas, kKeyboard, "keyboard controller");
  int y = kKeyboard.y;
  canvas.text(kKeyboard.x, y,
              joined({"port 60h ", hex(keyboard.current, 2), "h ", key_of(keyboard.current),
                      keyboard.unread ? ", unread" : ""}),
              colour::kText);
  y += kLine + 3;
  canvas.text(kKeyboard.x, y, joined({"queue: ", decimal(keyboard.waiting.size()), " waiting"}), colour::kDim);
  y += kLine;
  for (std::size_t i = 0; i < std::min(keyboard.waiting.size(), kWaitingShown); ++i, y += kLine)
    canvas.text(kKeyboard.x, y, byte_line(keyboard.waiting[i]), colour::kChanged);
  y += 3;
  canvas.text(kKeyboard.x, y, "delivered to the handler", colour::kDim);
  y += kLine;
  // With 13 delivered, first is 3 and the loop shows entries 12 down to 3, ten lines.
  const std::size_t first =
      keyboard.delivered.size() > kDeliveredShown ? keyboard.delivered.size() - kDeliveredShown : 0;
  // The test comes before the decrement, so an empty list ends at once without indexing anything.
  for (std::size_t i = keyboard.delivered.size(); i-- > first; y += kLine)  // newest first
    canvas.text(kKeyboard.x, y, byte_line(keyboard.delivered[i]), colour::kText);
}

}  // namespace unchained::frontends::inspector
