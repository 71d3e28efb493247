#pragma once
// Shell completion for bash, zsh and fish, written from the command line's
// own option table, so that the shells offer exactly the options --help
// lists, with the same descriptions. What an option's value completes to
// comes from its type name: lower-case words joined by | are its choices
// (25|28|43|50, vga|ega); a name that starts with FILE or DIR asks for file
// names; any other placeholder (N, SCRIPT, FRAME:FILE.png) offers nothing.
// Options without a group are hidden from --help and from the shells too.

#include <array>
#include <string>

namespace CLI {
class App;
}

namespace unchained::frontends {

inline constexpr std::array<const char*, 3> kCompletionShells{"bash", "zsh", "fish"};

// The script for one of kCompletionShells, ending in a newline; throws
// std::invalid_argument for another shell.
std::string completion_script(const CLI::App& app, const std::string& shell);

// Adds the hidden option --completion SHELL: it prints the script and ends
// the run with exit code 0, the way --version prints the version.
void add_completion_option(CLI::App& app);

}  // namespace unchained::frontends
