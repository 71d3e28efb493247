#pragma once
// Composes the 320x200 picture from its layout: pixel maps, logos, frame.

#include "glyph_source.h"
#include "indexed_image.h"
#include "picture_source.h"

namespace contentgen {

// Throws ContentError if an element strays outside its rows or palette
// entries.
IndexedImage render_picture(const PictureLayout& layout, const FontSource& font);

}  // namespace contentgen
