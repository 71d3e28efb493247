/*
 * Builds a message's bytes from a text file and checks them on the way. Lines are trimmed and
 * joined, their characters are turned into font codes and looked up in the glyph table, and the
 * total is compared with the required length before the terminator goes on. A fault ends the
 * reading with a ContentError, so no partial text is returned.
 */
#include "scroll_texts.h"

#include <algorithm>
#include <string>

#include "content/show_tables.h"
#include "source_text.h"

namespace contentgen {

namespace {

bool has_glyph(std::uint8_t code) {
  // A0h is a blank cell the texts have no use for; 00h ends the text.
  if (code == 0 || code == 0xA0) return false;
  const auto& order = unchained::content::GlyphOrder;
  return std::find(order.begin(), order.end(), code) != order.end();
}

std::string trimmed(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const std::size_t last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

}  // namespace

std::vector<std::uint8_t> read_scroll_text(const std::filesystem::path& path, std::size_t length) {
  // Comment lines start with '#', which no glyph uses; blank lines are
  // skipped, the rest are trimmed and joined with one space each.
  std::vector<std::uint8_t> text;
  for (const SourceLine& line : read_source_lines(path)) {
    // The raw text is used rather than the split words, so runs of spaces inside a line survive
    // and count.
    const std::string words = trimmed(line.text);
    if (words.empty() || words.front() == '#') continue;
    if (!text.empty()) text.push_back(' ');
    for (std::size_t i = 0; i < words.size(); ++i) {
      const char c = words[i];
      // The double quote is the one character whose code differs from its source byte: it becomes
      // F8h.
      const std::uint8_t code = c == '"' ? std::uint8_t{0xF8} : static_cast<std::uint8_t>(c);
      if (!has_glyph(code)) {
        const std::string shown = (code >= 0x20 && code < 0x7F) ? "'" + std::string(1, c) + "'"
                                                                 : "byte " + std::to_string(code);
        line.fail("column " + std::to_string(i + 1) + ": " + shown +
                  " has no glyph (use A-Z, 0-9, space, ? , ; : ! ' \" $ . - ( ) ^ _ and s/b for the faces)");
      }
      text.push_back(code);
    }
  }
  // The joining spaces count too: lines AB and CD make 5 characters.
  if (text.size() != length)
    throw ContentError(path.string() + ": the text is " + std::to_string(text.size()) +
                       " characters long once its lines are joined; it must be exactly " + std::to_string(length) +
                       " (" + (text.size() > length ? "remove " + std::to_string(text.size() - length)
                                                    : "add " + std::to_string(length - text.size())) +
                       ")");
  // Added after the check, so the result holds length + 1 bytes.
  text.push_back(0);
  return text;
}

}  // namespace contentgen
