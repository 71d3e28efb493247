#pragma once
// Files the command line names for the program to read (--screen, --keys
// @FILE): a regular file, or "-" for standard input, read whole up to a
// limit before the run. A device, a pipe with no writer or a folder is
// refused rather than waited on or read without end.

#include <cstddef>
#include <optional>
#include <string>

namespace unchained::frontends {

// The bytes of `path` ("-": standard input), at most `limit` of them; or
// nothing, with `fault` saying why: not a regular file, larger than the
// limit, or a read that failed.
std::optional<std::string> read_input_file(const std::string& path, std::size_t limit, std::string& fault);

}  // namespace unchained::frontends
