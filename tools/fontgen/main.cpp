// Builds the video ROM's code page 437 fonts from recipes (rom_*.txt beside
// this file) over console-data's console fonts, and writes them as the C++
// headers the software PC compiles in.
//
//   unchained_fontgen OUTPUT_DIR FONTS_DIR RECIPE...
//
// writes OUTPUT_DIR/rom_fonts.h and OUTPUT_DIR/cp437_font.h. FONTS_DIR is
// where console-data installs its fonts (/usr/share/consolefonts); a recipe
// names a font by its file name without .psf.gz. One recipe must be 16
// lines high: the font of 25-row text screens.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "cp437_table.h"
#include "header_writer.h"
#include "psf_font.h"
#include "rom_font.h"

namespace fontgen {
namespace {

// A miscount in the table would zero-fill its end silently; these catch it.
constexpr bool table_is_sound() {
  for (unsigned c = 0x20; c < 0x7F; ++c) {
    if (kCp437ToUnicode[c] != c) return false;
  }
  for (unsigned a = 1; a < 256; ++a) {
    if (kCp437ToUnicode[a] == 0) return false;
    for (unsigned b = a + 1; b < 256; ++b) {
      if (kCp437ToUnicode[a] == kCp437ToUnicode[b]) return false;
    }
  }
  return kCp437ToUnicode[0x7F] == 0x2302 && kCp437ToUnicode[0xB3] == 0x2502 && kCp437ToUnicode[0xDB] == 0x2588 &&
         kCp437ToUnicode[0xFF] == 0x00A0;
}
static_assert(table_is_sound());

// In code page 437 only the null, the space and the non-breaking space are
// empty cells; a blank anywhere else is a glyph the recipe lost.
void check_blanks(const RomFont& font, const std::filesystem::path& recipe) {
  for (unsigned c = 0; c < 256; ++c) {
    const bool blank = std::all_of(font.glyphs[c].begin(), font.glyphs[c].end(), [](std::uint8_t l) { return l == 0; });
    const bool should_be = c == 0x00 || c == 0x20 || c == 0xFF;
    if (blank != should_be) {
      char text[80];
      std::snprintf(text, sizeof text, ": cell %02Xh is %s", c, blank ? "blank" : "not blank");
      throw SourceError(recipe.string() + text);
    }
  }
}

// Written beside the target and renamed over it, so a failed run never
// leaves half a header for the next build to compile.
void write_file(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  const std::filesystem::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) throw SourceError("cannot write " + temporary.string());
  }
  std::filesystem::rename(temporary, path);
}

int run(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 3) {
    std::cerr << "usage: unchained_fontgen OUTPUT_DIR FONTS_DIR RECIPE...\n";
    return 2;
  }
  const std::filesystem::path output = args[0];
  const std::filesystem::path fonts_dir = args[1];
  const FontLoader load = [&](const std::string& name) {
    const std::filesystem::path path = fonts_dir / (name + ".psf.gz");
    if (!std::filesystem::exists(path)) {
      throw SourceError(path.string() + " not found: the ROM fonts are built from console-data's fonts; "
                                        "install the Debian package 'console-data'");
    }
    return read_psf(path);
  };
  std::vector<RomFont> fonts;
  for (auto recipe = args.begin() + 2; recipe != args.end(); ++recipe) {
    RomFont font = build_rom_font(*recipe, load);
    check_blanks(font, *recipe);
    for (const RomFont& other : fonts) {
      if (other.lines == font.lines) throw SourceError(*recipe + ": a second font of " + std::to_string(font.lines) + " lines");
    }
    fonts.push_back(std::move(font));
  }
  if (std::none_of(fonts.begin(), fonts.end(), [](const RomFont& f) { return f.lines == 16; })) {
    throw SourceError("no 16-line recipe: 25-row text screens need the ROM's 8x16");
  }
  write_file(output / "rom_fonts.h", rom_fonts_header(fonts));
  write_file(output / "cp437_font.h", cp437_font_header());
  return 0;
}

}  // namespace
}  // namespace fontgen

int main(int argc, char** argv) {
  try {
    return fontgen::run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "unchained_fontgen: " << e.what() << "\n";
    return 1;
  }
}
