/*
 * Wraps the texts of a CLI11 help page. words() splits a paragraph at spaces and newlines, fill()
 * packs the words greedily into lines, and reflow() does this for each paragraph. The overrides
 * pass CLI11's texts through reflow(), prose at the full width and option descriptions at what the
 * name column leaves, 80 - 28 = 52.
 */
#include "frontends/common/help_formatter.h"

#include <algorithm>
#include <vector>

namespace unchained::frontends {

namespace {

// The option's name and value, then its description at this column.
constexpr std::size_t kNameColumns = 28;

// Characters, not bytes: the texts are UTF-8.
std::size_t columns(std::string_view text) {
  // UTF-8 continuation bytes (10xxxxxx) are skipped, so a two-byte "é" counts once.
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// The views point into `paragraph`, whose storage must outlive them.
std::vector<std::string_view> words(std::string_view paragraph) {
  std::vector<std::string_view> found;
  std::size_t start = 0;
  while (start < paragraph.size()) {
    const std::size_t begin = paragraph.find_first_not_of(" \n", start);
    if (begin == std::string_view::npos) break;
    const std::size_t end = std::min(paragraph.find_first_of(" \n", begin), paragraph.size());
    found.push_back(paragraph.substr(begin, end - begin));
    start = end;
  }
  return found;
}

void fill(std::string& out, std::string_view paragraph, std::size_t width) {
  std::size_t line = 0;  // columns on the line so far
  for (const std::string_view word : words(paragraph)) {
    // The 1 is the joining space: at width 10, "hello" and "world" need 5 + 1 + 5 = 11, so the
    // line breaks. A word at the start of a line is placed whatever its length.
    if (line > 0 && line + 1 + columns(word) > width) {
      out += '\n';
      line = 0;
    } else if (line > 0) {
      out += ' ';
      ++line;
    }
    out += word;
    line += columns(word);
  }
}

}  // namespace

std::string reflow(std::string_view text, std::size_t width) {
  std::string out;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find("\n\n", start), text.size());
    const std::string_view paragraph = text.substr(start, end - start);
    // Runs of more than two newlines leave paragraphs without words; skipping them keeps one blank
    // line between those written.
    if (!words(paragraph).empty()) {
      if (!out.empty()) out += "\n\n";
      fill(out, paragraph, width);
    }
    start = end + 2;
  }
  return out;
}

HelpFormatter::HelpFormatter() { column_width(kNameColumns); }

std::string HelpFormatter::make_description(const CLI::App* app) const {
  const std::string description = reflow(app->get_description(), kHelpColumns);
  // reflow() ends without a newline, so one is added, but an empty text stays empty.
  return description.empty() ? description : description + "\n";
}

std::string HelpFormatter::make_option_desc(const CLI::Option* option) const {
  return reflow(CLI::Formatter::make_option_desc(option), kHelpColumns - kNameColumns);
}

std::string HelpFormatter::make_footer(const CLI::App* app) const {
  const std::string footer = reflow(app->get_footer(), kHelpColumns);
  return footer.empty() ? footer : footer + "\n";
}

}  // namespace unchained::frontends
