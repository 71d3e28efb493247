// Builds the text display's font: code page 437 at 8x16, each glyph taken
// from GNU Unifont's unifont.hex through our own code page table, written
// as a C++ header the software PC compiles in.
//
//   unchained_fontgen OUTPUT_DIR [UNIFONT_HEX]
//
// writes OUTPUT_DIR/cp437_font.h. The hex file defaults to where Debian's
// unifont package installs it.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cp437_table.h"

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

constexpr const char* kDefaultHex = "/usr/share/unifont/unifont.hex";
constexpr unsigned kRows = 16;

using Glyph = std::array<std::uint8_t, kRows>;

class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string hex_code(char32_t code_point) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code_point));
  return text;
}

std::optional<unsigned> hex_digit(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  return std::nullopt;
}

// The hex file's bitmaps for the code points the table names, as they stand
// (32 hex digits for an 8-wide glyph, 64 for a 16-wide one).
std::map<char32_t, std::string> read_bitmaps(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) {
    throw Failure("cannot read " + path.string() +
                  ": GNU Unifont's glyphs are needed to build the text font; install the Debian package "
                  "'unifont' (apt-get install unifont) or pass the path of unifont.hex");
  }
  const std::vector<char32_t> wanted(kCp437ToUnicode.begin(), kCp437ToUnicode.end());
  std::map<char32_t, std::string> bitmaps;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    const auto colon = line.find(':');
    auto malformed = [&] { return Failure(path.string() + ":" + std::to_string(number) + ": not a glyph line"); };
    if (colon == std::string::npos || colon == 0 || colon > 6) throw malformed();
    char32_t code_point = 0;
    for (std::size_t i = 0; i < colon; ++i) {
      const auto digit = hex_digit(line[i]);
      if (!digit) throw malformed();
      code_point = code_point * 16 + *digit;
    }
    std::string bitmap = line.substr(colon + 1);
    if ((bitmap.size() != 32 && bitmap.size() != 64) ||
        !std::all_of(bitmap.begin(), bitmap.end(), [](char c) { return hex_digit(c).has_value(); })) {
      throw malformed();
    }
    if (std::find(wanted.begin(), wanted.end(), code_point) != wanted.end()) bitmaps[code_point] = std::move(bitmap);
  }
  return bitmaps;
}

unsigned hex_value(std::string_view digits) {
  unsigned v = 0;
  for (const char c : digits) v = v * 16 + *hex_digit(c);
  return v;
}

// A 16-wide glyph squeezed to 8 dots: each dot is lit if either of the two
// it replaces was, so thin strokes survive.
Glyph downscale(const std::string& bitmap) {
  Glyph glyph{};
  for (unsigned r = 0; r < kRows; ++r) {
    const unsigned wide = hex_value(std::string_view(bitmap).substr(r * 4, 4));
    unsigned narrow = 0;
    for (unsigned d = 0; d < 8; ++d) {
      if ((wide >> (2 * d)) & 3u) narrow |= 1u << d;
    }
    glyph[r] = static_cast<std::uint8_t>(narrow);
  }
  return glyph;
}

Glyph narrow_glyph(const std::string& bitmap) {
  Glyph glyph{};
  for (unsigned r = 0; r < kRows; ++r) {
    glyph[r] = static_cast<std::uint8_t>(hex_value(std::string_view(bitmap).substr(r * 2, 2)));
  }
  return glyph;
}

// What a ROM without the character would still show: a hollow box, so the
// gap is visible rather than silently blank.
Glyph missing_glyph() {
  Glyph glyph{};
  for (unsigned r = 3; r <= 13; ++r) glyph[r] = (r == 3 || r == 13) ? 0x7E : 0x42;
  return glyph;
}

struct Font {
  std::array<Glyph, 256> glyphs{};
  std::vector<std::string> notes;  // which glyphs were not taken as they stand
};

Font build_font(const std::map<char32_t, std::string>& bitmaps) {
  Font font;
  for (unsigned c = 0; c < 256; ++c) {
    const char32_t code_point = kCp437ToUnicode[c];
    char cell[8];
    std::snprintf(cell, sizeof cell, "%02Xh", c);
    if (code_point == 0) continue;  // the blank cell of 00h
    const auto found = bitmaps.find(code_point);
    if (found == bitmaps.end()) {
      font.glyphs[c] = missing_glyph();
      font.notes.push_back(std::string(cell) + " " + hex_code(code_point) + ": not in the font, drawn as a hollow box");
    } else if (found->second.size() == 64) {
      font.glyphs[c] = downscale(found->second);
      font.notes.push_back(std::string(cell) + " " + hex_code(code_point) + ": only 16 dots wide, squeezed to 8");
    } else {
      font.glyphs[c] = narrow_glyph(found->second);
    }
  }
  return font;
}

std::string header_text(const Font& font, const std::filesystem::path& source) {
  std::ostringstream out;
  out << "#pragma once\n"
         "// Generated by tools/fontgen from GNU Unifont (" << source.string() << ",\n"
         "// GPL-2+); do not edit. Code page 437 at 8x16: glyph c, row r at 16c + r,\n"
         "// bit 7 the leftmost dot.\n\n"
         "#include <array>\n#include <cstdint>\n\n"
         "namespace unchained::platform {\n\n"
         "inline constexpr std::array<std::uint8_t, 256 * 16> kCp437Font = {\n";
  char text[16];
  for (unsigned c = 0; c < 256; ++c) {
    out << "   ";
    for (const std::uint8_t row : font.glyphs[c]) {
      std::snprintf(text, sizeof text, " 0x%02X,", row);
      out << text;
    }
    std::snprintf(text, sizeof text, "  // %02Xh ", c);
    out << text << hex_code(kCp437ToUnicode[c]) << "\n";
  }
  out << "};\n\n"
         "// The character each code page 437 byte shows, as a Unicode code point\n"
         "// (00h, the blank cell, as U+0000).\n"
         "inline constexpr std::array<char32_t, 256> kCp437ToUnicode = {\n";
  for (unsigned c = 0; c < 256; c += 8) {
    out << "   ";
    for (unsigned k = c; k < c + 8; ++k) {
      std::snprintf(text, sizeof text, " 0x%04X,", static_cast<unsigned>(kCp437ToUnicode[k]));
      out << text;
    }
    out << "\n";
  }
  out << "};\n\n}  // namespace unchained::platform\n";
  return out.str();
}

// Written beside the target and renamed over it, so a failed run never
// leaves half a header for the next build to compile.
void write_file(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  const std::filesystem::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) throw Failure("cannot write " + temporary.string());
  }
  std::filesystem::rename(temporary, path);
}

int run(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: unchained_fontgen OUTPUT_DIR [UNIFONT_HEX]\n";
    return 2;
  }
  const std::filesystem::path output = std::filesystem::path(argv[1]) / "cp437_font.h";
  const std::filesystem::path source = argc == 3 ? argv[2] : kDefaultHex;
  const Font font = build_font(read_bitmaps(source));
  for (const std::string& note : font.notes) std::cerr << "unchained_fontgen: " << note << "\n";
  write_file(output, header_text(font, source));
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
