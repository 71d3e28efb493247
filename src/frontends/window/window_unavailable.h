#pragma once
// The one failure of the window front-end: no window could be opened, or
// it stopped working (no display, no video driver, a renderer refusing
// the frames' pixel format).

#include <stdexcept>

namespace unchained::frontends {

struct WindowUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace unchained::frontends
