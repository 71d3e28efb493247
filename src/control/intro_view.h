#pragma once
// What a front-end may see of the running intro, read-only: the state
// record and the keyboard handler's key table. Taken during a frame's
// hand-over, when the program is stopped at the retrace.

#include "shared/key_state_table.h"
#include "shared/show_state.h"

namespace unchained {

struct IntroView {
  const ShowState& state;
  const KeyStateTable& keys;
};

}  // namespace unchained
