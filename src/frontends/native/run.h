#pragma once
// One run of the intro on a fresh software PC, presented by the front-end
// the options choose. Returns the process's exit code.

#include "frontends/common/exit_codes.h"
#include "frontends/common/run_options.h"

namespace unchained::frontends {

int run_intro(const RunOptions& options);

}  // namespace unchained::frontends
