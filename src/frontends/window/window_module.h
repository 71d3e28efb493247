#pragma once
// The window as a module (unchained-window.so): the one function the
// program looks up in it once loaded, by this name.

#include "frontends/common/frontend.h"
#include "frontends/common/run_options.h"

namespace unchained::frontends {

inline constexpr const char* kWindowModuleEntry = "unchained_window_front_end";

}  // namespace unchained::frontends

// A new window front-end for `options`, the caller's to delete; throws
// WindowUnavailable as WindowFrontEnd's constructor does.
extern "C" unchained::frontends::FrontEnd* unchained_window_front_end(const unchained::frontends::RunOptions& options);
