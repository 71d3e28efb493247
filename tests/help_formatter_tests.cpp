// --help's reflowing: texts written with line breaks anywhere come out in
// lines that fit, paragraphs kept apart, widths counted in characters.

#include <gtest/gtest.h>

#include "frontends/common/help_formatter.h"

namespace unchained::frontends {
namespace {

TEST(HelpFormatter, ReflowsParagraphsIntoLinesThatFit) {
  struct Case {
    const char* text;
    std::size_t width;
    const char* lines;
  };
  // A word longer than the width stays whole on its own line. In the last case "640×480 at" is 10
  // columns but 11 bytes, so counting bytes would break the line before "at". Those literals are
  // split after `\x97` because a hex escape would otherwise swallow the digits that follow.
  const Case cases[] = {
      {"", 10, ""},
      {"one two three", 20, "one two three"},
      {"one two three", 7, "one two\nthree"},
      {"one\ntwo\nthree", 20, "one two three"},  // a single break is a space
      {"one  two\n\n\nthree ", 20, "one two\n\nthree"},
      {"first paragraph\n\nsecond", 9, "first\nparagraph\n\nsecond"},
      {"a unbreakablewordhere b", 6, "a\nunbreakablewordhere\nb"},
      {"640\xC3\x97"
       "480 at 4:3",
       11,
       "640\xC3\x97"
       "480 at\n4:3"},  // x is one column, two bytes
      {"640\xC3\x97"
       "480 at 4:3",
       10,
       "640\xC3\x97"
       "480 at\n4:3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reflow(c.text, c.width), c.lines) << '"' << c.text << "\" in " << c.width;
  }
}

TEST(HelpFormatter, KeepsEveryLineOfTheHelpWithinItsColumns) {
  CLI::App app{"a program that does something with a description long enough to need two lines", "prog"};
  app.formatter(std::make_shared<HelpFormatter>());
  app.footer("a footer\nwritten at\nany width, with its own paragraphs\n\nlike this one");
  std::string value;
  // The option's name, type name and description are all long, so the columns of the option list
  // have to wrap as well as the plain paragraphs.
  app.add_option("--a-rather-long-option-name-with-a-value", value,
                 "a description written on one very long line that goes far past the eighty columns of a terminal")
      ->type_name("SOMETHING|OR|OTHER");
  const std::string help = app.help();
  std::size_t start = 0;
  while (start < help.size()) {
    // Without a further line break `find` gives `npos`, which `min` turns into the end of the
    // text, so the last line is checked too. Lengths are in bytes, which equal columns for the
    // ASCII texts set here.
    const std::size_t end = std::min(help.find('\n', start), help.size());
    EXPECT_LE(end - start, kHelpColumns) << help.substr(start, end - start);
    start = end + 1;
  }
  EXPECT_NE(help.find("a footer written at any width, with its own paragraphs\n\nlike this one"), std::string::npos)
      << help;
}

}  // namespace
}  // namespace unchained::frontends
