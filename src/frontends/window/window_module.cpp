/*
 * Creates the window front-end behind a C-linkage name, so a lookup by plain string finds it.
 */
#include "frontends/window/window_module.h"

#include "frontends/window/window_frontend.h"

extern "C" unchained::frontends::FrontEnd* unchained_window_front_end(const unchained::frontends::RunOptions& options) {
  return new unchained::frontends::WindowFrontEnd(options);
}
