/*
 * Checks one URL parameter at a time and stores it in the RunOptions. apply_web_option picks the
 * handler by name; an empty optional means accepted, a string is the refusal to show. A repeated
 * parameter overwrites the earlier value.
 */
#include "frontends/web/web_options.h"

#include <array>

#include "frontends/common/key_script.h"
#include "frontends/common/screen_file.h"

namespace unchained::frontends {

namespace {

constexpr std::array<unsigned, 4> kTextRows = {25, 28, 43, 50};

std::optional<std::string> apply_rows(RunOptions& options, std::string_view value) {
  for (const unsigned rows : kTextRows) {
    // Compared as text, not parsed, so "025" or "25 " is refused and no number can overflow.
    if (value == std::to_string(rows)) {
      options.text_rows = rows;
      return {};
    }
  }
  return "rows=" + std::string(value) + ": the DOS screen has 25, 28, 43 or 50 rows";
}

std::optional<std::string> apply_raster(RunOptions& options, std::string_view value) {
  if (value.empty() || value == "1") {
    options.raster = true;
  } else if (value == "0") {
    options.raster = false;
  } else {
    return "raster=" + std::string(value) + ": give raster alone, raster=1 or raster=0";
  }
  return {};
}

std::optional<std::string> apply_keys(RunOptions& options, std::string_view value) {
  try {
    // A throw comes before the assignment, so a refused script leaves the earlier keys in place.
    options.keys = parse_key_script(value);
  } catch (const KeyScriptError& error) {
    return "keys: " + std::string(error.what());
  }
  return {};
}

}  // namespace

std::optional<std::string> apply_web_option(RunOptions& options, std::string_view name, std::string_view value) {
  if (name == "rows") return apply_rows(options, value);
  if (name == "raster") return apply_raster(options, value);
  if (name == "keys") return apply_keys(options, value);
  if (name == "screen") {
    options.screen = screen_rows(value);
    return {};
  }
  return "unknown parameter \"" + std::string(name) + "\": the page takes rows, screen, raster and keys";
}

}  // namespace unchained::frontends
