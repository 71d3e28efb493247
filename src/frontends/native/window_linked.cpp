/*
 * Constructs the window front-end directly, so whatever its constructor throws reaches the caller
 * unchanged.
 */
#include "frontends/native/window_factory.h"
#include "frontends/window/window_frontend.h"

namespace unchained::frontends {

std::unique_ptr<FrontEnd> make_window_front_end(const RunOptions& options) {
  return std::make_unique<WindowFrontEnd>(options);
}

}  // namespace unchained::frontends
