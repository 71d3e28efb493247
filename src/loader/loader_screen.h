#pragma once
// The loader screen: the DOS screen morphs into the loader image and the
// program waits, polling the keyboard itself, for the Escape release.

#include "control/show_state.h"
#include "platform/platform.h"

namespace unchained {

class LoaderScreen {
 public:
  LoaderScreen(platform::Platform& pc, ShowState& state) : pc_(pc), state_(state) {}

  void show_loader_screen();

 private:
  [[maybe_unused]] platform::Platform& pc_;
  [[maybe_unused]] ShowState& state_;
};

}  // namespace unchained
