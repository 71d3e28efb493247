#pragma once
// A video ROM font put together from a recipe: which console font gives
// which code page 437 cells (moved up some lines where a source sits lower
// in its cell than the ROM does), and the cells drawn by hand. Every cell
// comes from exactly one statement, so a gap or an overlap stops the build.
//
//   # comment
//   lines 14
//   take alt-8x14 00-7F B0-DF          cells 00h-7Fh and B0h-DFh, as they are
//   take cp850-8x14 BD>9B AF up 1      BDh into cell 9Bh; both one line higher
//   glyph 8F                           then `lines` rows of '.' and '#'
//   ..###...

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "psf_font.h"

namespace fontgen {

struct RomFont {
  unsigned lines = 0;
  std::array<std::vector<std::uint8_t>, 256> glyphs;  // glyphs[code][line], bit 7 the leftmost dot
  std::array<std::string, 256> origin;                 // the source font's name, or "drawn"
};

// Finds a console font by the name a recipe gives it.
using FontLoader = std::function<PsfFont(const std::string& name)>;

// Throws SourceError naming file and line.
RomFont build_rom_font(const std::filesystem::path& recipe, const FontLoader& load);

}  // namespace fontgen
