#pragma once
// Lights the portrait's relief and tones it into the warm palette ramp.

#include "indexed_image.h"
#include "portrait_source.h"

namespace contentgen {

// Draws into `picture` inside the model's box; pixels the relief does not
// reach are left as they are.
void render_portrait(const PortraitModel& model, IndexedImage& picture);

}  // namespace contentgen
