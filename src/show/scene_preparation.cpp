#include "show/scene_preparation.h"

namespace unchained {

// The scene (mode, palette, strip, backdrop, pages) comes with the show's
// content; until then the show runs on the screen as the squash left it.
void ScenePreparation::prepare_scene() {}

}  // namespace unchained
