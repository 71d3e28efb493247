#pragma once
// One run of the intro on a fresh software PC, presented by the front-end
// the options choose, its console text written to `console`. Returns the
// process's exit code.

#include "frontends/common/exit_codes.h"
#include "frontends/common/run_options.h"
#include "frontends/common/standard_output.h"

namespace unchained::frontends {

int run_intro(const RunOptions& options, StandardOutput& console);
// The same, its console text written to standard output, which the caller checks.
int run_intro(const RunOptions& options);

}  // namespace unchained::frontends
