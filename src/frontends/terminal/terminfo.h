#pragma once
// The one number the terminal front-end wants from the terminfo database:
// how many colours the terminal shows. Entries are read as ncurses writes
// them (term(5)): a header, the names, the booleans, then the numbers,
// 16-bit or (the extended format) 32-bit, little-endian. Directories are
// searched as ncurses searches them: $TERMINFO, ~/.terminfo,
// $TERMINFO_DIRS, then the system's.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace unchained::frontends {

// The colour count ("colors", number 13) of a compiled entry; nothing if
// it is not an entry or has no count.
std::optional<int> terminfo_colours(std::span<const unsigned char> entry);

// The directories to search, from the given environment values (empty
// where unset).
std::vector<std::string> terminfo_directories(std::string_view terminfo, std::string_view home,
                                              std::string_view terminfo_dirs);

// The colour count of terminal `name`'s entry in the first of `directories`
// that has one.
std::optional<int> terminfo_colours(std::string_view name, const std::vector<std::string>& directories);

}  // namespace unchained::frontends
