#pragma once
// Turns the adapter from the text screen into the show's display and lays
// down everything the frames only modify afterwards.

#include "control/show_state.h"
#include "platform/platform.h"

namespace unchained {

class ScenePreparation {
 public:
  ScenePreparation(platform::Platform& pc, ShowState& state) : pc_(pc), state_(state) {}

  void prepare_scene();

 private:
  [[maybe_unused]] platform::Platform& pc_;
  [[maybe_unused]] ShowState& state_;
};

}  // namespace unchained
