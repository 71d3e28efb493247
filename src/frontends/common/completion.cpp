/*
 * Turns the options registered on a CLI11 app into a completion script for one shell. A request
 * first flattens the app into a table of plain entries, classifying how each value completes, and
 * then hands that table to the writer for the shell asked for. The writers know nothing of CLI11
 * and keep no state, so a change to what counts as a choice or a file is made once, in the
 * classification. The hidden option runs all this from inside parsing and leaves by throwing, with
 * the script as the exception's message.
 */
#include "frontends/common/completion.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <vector>

namespace unchained::frontends {

namespace {

// Deriving from CLI::ParseError lets a handler for CLI11's own parse errors catch this one too,
// with the exit code of a failed validation.
struct UnknownShell : CLI::ParseError {
  explicit UnknownShell(std::string message)
      : ParseError("UnknownShell", std::move(message), CLI::ExitCodes::ValidationError) {}
};

// The difference between none and other matters to the writers: after none the next word is a new
// option, while other takes a value for which nothing can be offered.
enum class ValueKind { none, choices, files, other };

struct OptionEntry {
  std::vector<std::string> names;  // with their dashes: -h, --help
  std::string description;         // the help text on one line
  ValueKind value = ValueKind::none;
  std::string placeholder;           // the type name, as --help shows it
  std::vector<std::string> choices;  // for ValueKind::choices
  // Only the zsh writer reads this, as the * that lets an option be offered again.
  bool repeatable = false;
};

// Starts with one empty part, so back() is valid from the first character and n separators give n
// + 1 parts: "a||b" gives "a", "", "b", and an empty text gives one empty part.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == separator)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

std::string joined(const std::vector<std::string>& words, const std::string& separator) {
  std::string out;
  for (const std::string& word : words) out += (out.empty() ? "" : separator) + word;
  return out;
}

bool is_choice_word(const std::string& word) {
  if (word.empty()) return false;
  // The unsigned type matters: std::islower and std::isdigit are undefined for negative values,
  // which a plain char can hold.
  for (unsigned char c : word)
    if (!(std::islower(c) || std::isdigit(c) || c == '-')) return false;
  return true;
}

// One word that is no choice rules out the whole list: "vga|N" becomes other. An empty type name
// splits into one empty word, which is no choice either, so it also ends as other.
void classify_value(const CLI::Option& option, OptionEntry& entry) {
  if (option.get_expected_max() == 0) return;  // a flag
  entry.placeholder = option.get_type_name();
  entry.repeatable = option.get_expected_max() > 1;
  const std::vector<std::string> words = split(entry.placeholder, '|');
  bool all_choices = true;
  for (const std::string& word : words) all_choices = all_choices && is_choice_word(word);
  if (all_choices) {
    entry.value = ValueKind::choices;
    entry.choices = words;
  } else if (entry.placeholder.starts_with("FILE") || entry.placeholder.starts_with("DIR")) {
    entry.value = ValueKind::files;
  } else {
    entry.value = ValueKind::other;
  }
}

std::vector<OptionEntry> option_table(const CLI::App& app) {
  std::vector<OptionEntry> table;
  for (const CLI::Option* option : app.get_options()) {
    // This also keeps --completion itself out of the scripts, as it is registered with an empty
    // group.
    if (option->get_group().empty()) continue;
    OptionEntry entry;
    for (const std::string& name : option->get_snames()) entry.names.push_back("-" + name);
    for (const std::string& name : option->get_lnames()) entry.names.push_back("--" + name);
    // A positional argument has neither short nor long names, and the writers need at least one to
    // build an entry.
    if (entry.names.empty()) continue;
    entry.description = joined(split(option->get_description(), '\n'), " ");
    classify_value(*option, entry);
    table.push_back(std::move(entry));
  }
  return table;
}

// A text inside '...' for bash and zsh.
std::string sh_quoted(const std::string& text) {
  std::string out = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped one
  // and reopens it: it's becomes 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// A text inside '...' for fish, where \ and ' are escaped.
std::string fish_quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\\' || c == '\'') out += '\\';
    out += c;
  }
  return out + "'";
}

// _arguments gives [ ] : and \ a meaning of their own.
std::string zsh_escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '[' || c == ']' || c == ':' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// The word before the cursor picks a case arm. Each choice option has its own arm, while all file
// options share one and all other placeholders share one that returns with COMPREPLY still empty.
// Flags have no arm, so the word after them falls through to the list of option names.
std::string bash_script(const std::vector<OptionEntry>& table) {
  std::vector<std::string> all_names, file_names, other_names;
  std::string choice_cases;
  for (const OptionEntry& entry : table) {
    all_names.insert(all_names.end(), entry.names.begin(), entry.names.end());
    if (entry.value == ValueKind::choices)
      choice_cases += "    " + joined(entry.names, "|") + ")\n      COMPREPLY=($(compgen -W " +
                      sh_quoted(joined(entry.choices, " ")) + " -- \"$cur\"))\n      return ;;\n";
    if (entry.value == ValueKind::files) file_names.insert(file_names.end(), entry.names.begin(), entry.names.end());
    if (entry.value == ValueKind::other) other_names.insert(other_names.end(), entry.names.begin(), entry.names.end());
  }
  std::string cases = choice_cases;
  // An arm with no names would be a bare ")", a syntax error in the script, so it is left out.
  if (!file_names.empty())
    cases +=
        "    " + joined(file_names, "|") +
        ")\n      compopt -o filenames 2>/dev/null\n      COMPREPLY=($(compgen -f -- \"$cur\"))\n      return ;;\n";
  if (!other_names.empty()) cases += "    " + joined(other_names, "|") + ")\n      return ;;\n";
  return "# bash completion for unchained, written by: unchained --completion bash\n"
         "_unchained() {\n"
         "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
         "  COMPREPLY=()\n"
         "  case $prev in\n" +
         cases +
         "  esac\n"
         "  COMPREPLY=($(compgen -W " +
         sh_quoted(joined(all_names, " ")) +
         " -- \"$cur\"))\n"
         "}\n"
         "complete -F _unchained unchained\n";
}

// Builds the ":message:action" tail of an _arguments entry. Placeholder vga|ega gives
// ":vga|ega:(vga ega)"; N gives ":N: ", where the single space tells zsh that a value is needed
// but cannot be listed.
std::string zsh_value(const OptionEntry& entry) {
  const std::string message = ":" + zsh_escaped(entry.placeholder) + ":";
  switch (entry.value) {
    case ValueKind::choices: return message + "(" + joined(entry.choices, " ") + ")";
    case ValueKind::files: return message + "_files";
    case ValueKind::other: return message + " ";
    case ValueKind::none: break;
  }
  return "";
}

std::string zsh_script(const std::vector<OptionEntry>& table) {
  std::string arguments;  // one _arguments entry a line
  for (const OptionEntry& entry : table)
    for (const std::string& name : entry.names) {
      const bool takes_value = entry.value != ValueKind::none;
      // The = after a long name accepts the value either in the same word or as the next one.
      const std::string argument = std::string(entry.repeatable ? "*" : "") + name +
                                   (takes_value && name.starts_with("--") ? "=" : "") + "[" +
                                   zsh_escaped(entry.description) + "]" + zsh_value(entry);
      // Shell quoting goes on last, around text already escaped for _arguments, because the shell
      // strips its layer first. The continuation stands before each entry, so none is left
      // dangling after the last.
      arguments += " \\\n  " + sh_quoted(argument);
    }
  return "#compdef unchained\n"
         "# zsh completion for unchained, written by: unchained --completion zsh\n"
         "_arguments -s" +
         arguments + "\n";
}

std::string fish_script(const std::vector<OptionEntry>& table) {
  std::string lines;
  for (const OptionEntry& entry : table) {
    std::string line = "complete -c unchained";
    // All names of an option share one line, stripped of their dashes: -h and --help become " -s h
    // -l help".
    for (const std::string& name : entry.names)
      line += (name.starts_with("--") ? " -l " + name.substr(2) : " -s " + name.substr(1));
    if (entry.value == ValueKind::choices) line += " -x -a " + fish_quoted(joined(entry.choices, " "));
    // -F brings file names back for this option, against the script's general -f that turns them
    // off.
    if (entry.value == ValueKind::files) line += " -r -F";
    if (entry.value == ValueKind::other) line += " -x";
    lines += line + " -d " + fish_quoted(entry.description) + "\n";
  }
  return "# fish completion for unchained, written by: unchained --completion fish\n"
         "# The program takes no arguments, only options.\n"
         "complete -c unchained -f\n" +
         lines;
}

}  // namespace

// The shells tested here must match kCompletionShells: a name added only to that list would pass
// the option's check and then end in the invalid_argument below.
std::string completion_script(const CLI::App& app, const std::string& shell) {
  const std::vector<OptionEntry> table = option_table(app);
  if (shell == "bash") return bash_script(table);
  if (shell == "zsh") return zsh_script(table);
  if (shell == "fish") return fish_script(table);
  throw std::invalid_argument("no completion for the shell " + shell);
}

// The callback holds the app by reference and builds the table only when it runs, so the app must
// still exist at parsing, and options added after this call are included.
void add_completion_option(CLI::App& app) {
  app.add_option("--completion", "Print the shell completion script for SHELL")
      ->type_name("SHELL")
      ->group("")
      ->each([&app](const std::string& shell) {
        // Not a ValidationError: CLI11 would prefix its message with the
        // name it leaves blank for an option hidden from --help.
        if (std::find(kCompletionShells.begin(), kCompletionShells.end(), shell) == kCompletionShells.end())
          throw UnknownShell("--completion: " + shell + " is not one of bash, zsh, fish");
        std::string script = completion_script(app, shell);
        // Each writer ends its script with a newline, so this removes just that and never meets an
        // empty string.
        script.pop_back();  // the way out prints a line end of its own
        throw CLI::CallForVersion(script, 0);
      });
}

}  // namespace unchained::frontends
