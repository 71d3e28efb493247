#pragma once
// Line-oriented reading of the content sources: every source is a text file
// of whitespace-separated words, with '#' starting a comment.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace contentgen {

// A fault in the content; the message already names file and line.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SourceLine {
  std::string file;
  int number = 0;
  std::string text;                // the raw line, without the line end
  std::vector<std::string> words;  // the line split at whitespace, comment removed

  [[noreturn]] void fail(const std::string& message) const;
  double number_at(std::size_t index) const;
  int integer_at(std::size_t index) const;
  const std::string& word_at(std::size_t index) const;
};

// Reads a whole file; throws ContentError if it cannot be read.
std::string read_file_text(const std::filesystem::path& path);

// All lines of a file, numbered from 1, with comments stripped.
std::vector<SourceLine> read_source_lines(const std::filesystem::path& path);

// The lines that hold at least one word; a line that starts with a number
// continues the statement before it.
std::vector<SourceLine> read_statements(const std::filesystem::path& path);

}  // namespace contentgen
