#include "show/show_steps.h"

namespace unchained {

// The scroller, the reflection and the composer arrive with the show's
// content; the sequencer already calls them in their places.
void ShowSteps::scroll_step() {}
void ShowSteps::draw_reflection() {}
void ShowSteps::compose_palette() {}

}  // namespace unchained
