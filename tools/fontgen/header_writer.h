#pragma once
// The C++ headers the software PC compiles in: platform/rom_fonts.h with the
// video ROM's fonts, and platform/cp437_font.h with the font of 25-row text
// screens (the ROM's 8x16) and the code page 437 -> Unicode table.

#include <string>
#include <vector>

#include "rom_font.h"

namespace fontgen {

std::string rom_fonts_header(const std::vector<RomFont>& fonts);
std::string cp437_font_header();

}  // namespace fontgen
