#pragma once
// --help laid out for an 80-column terminal: every option's description,
// the program's description and the footer are reflowed to fit, so the
// option table and the prose can be written without counting columns. In
// the texts a blank line ends a paragraph; a single line break is a space.

#include <CLI/CLI.hpp>
#include <cstddef>
#include <string>
#include <string_view>

namespace unchained::frontends {

inline constexpr std::size_t kHelpColumns = 80;

// `text` in lines of at most `width` characters (a longer word has a line
// of its own), paragraphs apart by a blank line, with no newline at the end.
std::string reflow(std::string_view text, std::size_t width);

class HelpFormatter : public CLI::Formatter {
 public:
  HelpFormatter();

  std::string make_description(const CLI::App* app) const override;
  std::string make_option_desc(const CLI::Option* option) const override;
  std::string make_footer(const CLI::App* app) const override;
};

}  // namespace unchained::frontends
