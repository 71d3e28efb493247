#pragma once
// Shades a logo's layers into the picture, each over the ones before.

#include "indexed_image.h"
#include "logo_source.h"
#include "relief.h"

namespace contentgen {

// Where a point of a layer falls in its ramp, 0 the brightest entry and 1
// the darkest; v is the point's height in the layer's extent, 0 at the top.
double tone_of(const LogoStyle& style, const ReliefSample& s, double v);

void render_logo(const LogoModel& logo, IndexedImage& picture);

}  // namespace contentgen
