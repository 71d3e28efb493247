#pragma once
// The window front-end for run_intro. The program loads it from its module
// (window_loader.cpp), so that only a run that opens a window loads SDL;
// the tests and the benchmarks have it linked in (window_linked.cpp).

#include <memory>

#include "frontends/common/frontend.h"
#include "frontends/common/run_options.h"

namespace unchained::frontends {

// Throws WindowUnavailable when no window can be opened, a module that
// cannot be loaded among the reasons.
std::unique_ptr<FrontEnd> make_window_front_end(const RunOptions& options);

}  // namespace unchained::frontends
