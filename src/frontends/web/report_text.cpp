/*
 * Turns console bytes into UTF-8 text, one byte at a time.
 */
#include "frontends/web/report_text.h"

#include "frontends/common/utf8.h"
#include "platform/cp437_font.h"

namespace unchained::frontends {

std::string report_text(std::string_view console) {
  std::string text;
  for (const char byte : console) {
    if (byte == '\r') continue;
    if (byte == '\n') {
      text += '\n';
      continue;
    }
    // Plain char may be signed; without the cast, bytes from 0x80 up could index before the table.
    append_utf8(platform::kCp437ToUnicode[static_cast<unsigned char>(byte)], text);
  }
  return text;
}

}  // namespace unchained::frontends
