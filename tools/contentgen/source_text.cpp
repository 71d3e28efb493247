/*
 * Splits text files into numbered lines of words and turns words into values. A file is read
 * whole, cut into lines and, for callers that want it, folded into statements; the lines keep
 * their file name and number, so a later failed conversion can say where the fault lies. The
 * accessors on a line throw ContentError through one shared function instead of returning a
 * default.
 */
#include "source_text.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace contentgen {

void SourceLine::fail(const std::string& message) const {
  throw ContentError(file + ":" + std::to_string(number) + ": " + message);
}

const std::string& SourceLine::word_at(std::size_t index) const {
  // The message quotes the first word, so the line must have one; read_statements drops lines
  // without words.
  if (index >= words.size()) fail("expected more values after '" + words.front() + "'");
  return words[index];
}

double SourceLine::number_at(std::size_t index) const {
  const std::string& word = word_at(index);
  double value = 0.0;
  const char* first = word.data();
  const char* last = word.data() + word.size();
  // from_chars rejects a leading '+', which people write naturally.
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  // Parsing must use up the whole word: 12px stops at the p and is refused, as is a value out of
  // range.
  if (error != std::errc{} || end != last) fail("'" + word + "' is not a number");
  return value;
}

int SourceLine::integer_at(std::size_t index) const {
  const std::string& word = word_at(index);
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc{} || end != word.data() + word.size()) fail("'" + word + "' is not a whole number");
  return value;
}

std::string read_file_text(const std::filesystem::path& path) {
  // Binary mode keeps carriage returns in the text; the line splitter removes them.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(path.string() + ": cannot be read");
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

std::vector<SourceLine> read_source_lines(const std::filesystem::path& path) {
  const std::string text = read_file_text(path);
  std::vector<SourceLine> lines;
  std::size_t start = 0;
  int number = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    SourceLine line;
    line.file = path.string();
    line.number = ++number;
    line.text = text.substr(start, end - start);
    if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
    const std::string code = line.text.substr(0, line.text.find('#'));
    std::istringstream words(code);
    for (std::string word; words >> word;) line.words.push_back(word);
    lines.push_back(std::move(line));
    // Steps past the newline. A file ending in one gets no extra empty line, as start then equals
    // the size.
    start = end + 1;
  }
  return lines;
}

namespace {

bool starts_with_number(const std::string& word) {
  const char c = word[0];
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

}  // namespace

std::vector<SourceLine> read_statements(const std::filesystem::path& path) {
  std::vector<SourceLine> statements;
  for (SourceLine& line : read_source_lines(path)) {
    if (line.words.empty()) continue;
    // Every statement starts with a word, so a line of numbers continues
    // the one before: long point lists can be wrapped.
    if (starts_with_number(line.words[0]) && !statements.empty()) {
      // The merged words come under the first line's number and text, so a fault in a wrapped list
      // is reported at the statement's start.
      std::vector<std::string>& words = statements.back().words;
      words.insert(words.end(), line.words.begin(), line.words.end());
      continue;
    }
    statements.push_back(std::move(line));
  }
  return statements;
}

}  // namespace contentgen
