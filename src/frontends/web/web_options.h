#pragma once
// What the page's address asks of a run: the host options that make sense
// in a browser, as URL parameters, into the same RunOptions the command
// line fills. rows=25|28|43|50 (the DOS screen the program starts on),
// screen=TEXT (its text, UTF-8, rows split at line breaks), raster (DAC
// changes on their scan line; raster=0 turns it off) and keys=SCRIPT
// (scripted key events, as --keys takes them).

#include <optional>
#include <string>
#include <string_view>

#include "frontends/common/run_options.h"

namespace unchained::frontends {

// Takes parameter `name` with `value` into `options`; the refusal, naming
// the parameter and what it takes, or nothing if accepted.
std::optional<std::string> apply_web_option(RunOptions& options, std::string_view name, std::string_view value);

}  // namespace unchained::frontends
