#pragma once
// A text screen to start the program on, read from a file: UTF-8 text is
// mapped to code page 437 (characters it lacks become "?"); a file that is
// not UTF-8 is taken as code page 437 bytes as they stand. Tabs expand to
// the next multiple of 8; longer lines and extra rows are cut when shown.
// The file is a regular file or "-" (standard input), of at most 64 kB:
// room for the largest screen, 50 rows of 80 characters of four bytes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace unchained::frontends {

inline constexpr std::size_t kScreenFileLimit = 64 * 1024;

// The rows of the screen, or nothing with `fault` saying why.
std::optional<std::vector<std::string>> read_screen_file(const std::string& path, std::string& fault);

// The same for text already read.
std::vector<std::string> screen_rows(std::string_view text);

}  // namespace unchained::frontends
