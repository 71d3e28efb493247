#pragma once
// Shades a logo's layers into the picture, each over the ones before.

#include "indexed_image.h"
#include "logo_source.h"

namespace contentgen {

void render_logo(const LogoModel& logo, IndexedImage& picture);

}  // namespace contentgen
