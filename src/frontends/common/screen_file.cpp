/*
 * Turns the bytes of a text file into screen rows of one byte a character. read_screen_file
 * fetches the text and hands it to screen_rows, which maps it from UTF-8 to code page 437, or else
 * takes the bytes unchanged, and only then cuts it into rows.
 */
#include "frontends/common/screen_file.h"

#include <optional>

#include "frontends/common/input_file.h"
#include "platform/cp437_font.h"

namespace unchained::frontends {

namespace {

// Decodes UTF-8 strictly; nothing if the text is not UTF-8.
std::optional<std::u32string> decode_utf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    char32_t c = lead;
    if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      c = lead & 0x07;
    } else if (lead >= 0xE0) {
      length = 3;
      c = lead & 0x0F;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      c = lead & 0x1F;
    } else if (lead >= 0x80) {
      // 0x80 to 0xC1 cannot start a character: a stray continuation byte, or the lead of an
      // overlong pair.
      return {};
    }
    if (i + length > text.size()) return {};
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return {};
      // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 << 6 | 0x29 = 0xE9.
      c = (c << 6) | (next & 0x3F);
    }
    i += length;
    out.push_back(c);
  }
  return out;
}

char to_cp437(char32_t c) {
  if (c < 0x80) return static_cast<char>(c);
  for (unsigned code = 0x80; code < 256; ++code)
    if (platform::kCp437ToUnicode[code] == c) return static_cast<char>(code);
  for (unsigned code = 1; code < 0x20; ++code)  // the ROM's symbols for the control range
    if (platform::kCp437ToUnicode[code] == c) return static_cast<char>(code);
  return '?';
}

void split_rows(const std::string& bytes, std::vector<std::string>& rows) {
  std::string row;
  for (const char b : bytes) {
    if (b == '\n') {
      rows.push_back(row);
      row.clear();
    } else if (b == '\t') {
      // A tab adds 1 to 8 spaces: after 3 characters 5, after 8 another 8.
      row.append(8 - row.size() % 8, ' ');
    } else if (b != '\r') {
      row.push_back(b);
    }
  }
  // A final newline adds no empty row, and a last line without one still counts.
  if (!row.empty()) rows.push_back(row);
}

}  // namespace

std::vector<std::string> screen_rows(std::string_view text) {
  while (!text.empty() && text.back() == '\x1A') text.remove_suffix(1);  // a DOS end-of-file mark
  std::string bytes;
  // One sequence that fails to decode sends the whole text down the other path, so the two
  // encodings are never mixed.
  if (const auto decoded = decode_utf8(text)) {
    for (const char32_t c : *decoded) bytes.push_back(to_cp437(c));
  } else {
    bytes.assign(text);
  }
  std::vector<std::string> rows;
  split_rows(bytes, rows);
  return rows;
}

std::optional<std::vector<std::string>> read_screen_file(const std::string& path, std::string& fault) {
  const auto text = read_input_file(path, kScreenFileLimit, fault);
  if (!text) return {};
  return screen_rows(*text);
}

}  // namespace unchained::frontends
