/*
 * Loads a console font file into memory and cuts its glyph bitmaps out. The bytes, unpacked if
 * needed, are matched against the two PSF signatures; the header then tells how many glyphs there
 * are and how high they are, and a shared helper slices them. What follows the bitmaps is ignored.
 */
#include "psf_font.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <string>

namespace fontgen {
namespace {

constexpr std::uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr std::uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::uint8_t kPsf1Mode512 = 0x01;

// Needs four bytes from `at` on; the caller has checked for 32, and the last field it reads starts
// at 28.
std::uint32_t little_endian_32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16 |
         std::uint32_t{bytes[at + 3]} << 24;
}

PsfFont glyphs_from(const std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t count,
                    unsigned lines, const std::string& name) {
  // Checked before slicing, since the counts come from the file: 256 glyphs of 16 lines at offset
  // 4 need 4100 bytes.
  if (lines == 0 || offset + count * lines > bytes.size()) throw SourceError(name + ": truncated PSF font");
  PsfFont font;
  font.lines = lines;
  for (std::size_t g = 0; g < count; ++g) {
    const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(offset + g * lines);
    font.glyphs.emplace_back(first, first + lines);
  }
  return font;
}

}  // namespace

std::vector<std::uint8_t> read_maybe_gzip(const std::filesystem::path& path) {
  // gzread passes a file that is not gzip through unchanged.
  const std::unique_ptr<gzFile_s, decltype(&gzclose)> file(gzopen(path.c_str(), "rb"), &gzclose);
  if (!file) throw SourceError("cannot read " + path.string());
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[16384];
  for (;;) {
    // gzread returns a negative count on error and 0 at the end, so the two must be told apart.
    const int got = gzread(file.get(), chunk, sizeof chunk);
    if (got < 0) throw SourceError(path.string() + ": not a readable gzip file");
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  return bytes;
}

PsfFont decode_psf(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  if (bytes.size() >= 4 && bytes[0] == kPsf1Magic[0] && bytes[1] == kPsf1Magic[1]) {
    // PSF1: always 8 dots wide, 256 or 512 glyphs, one byte a line.
    const std::size_t count = bytes[2] & kPsf1Mode512 ? 512 : 256;
    return glyphs_from(bytes, 4, count, bytes[3], name);
  }
  if (bytes.size() >= 32 && std::equal(kPsf2Magic, kPsf2Magic + 4, bytes.begin())) {
    const std::uint32_t header_size = little_endian_32(bytes, 8);
    const std::uint32_t count = little_endian_32(bytes, 16);
    const std::uint32_t glyph_bytes = little_endian_32(bytes, 20);
    const std::uint32_t height = little_endian_32(bytes, 24);
    const std::uint32_t width = little_endian_32(bytes, 28);
    // With one byte a line, a glyph takes as many bytes as it has lines; glyphs_from relies on
    // that to step from one glyph to the next.
    if (width != 8 || glyph_bytes != height) {
      throw SourceError(name + ": glyphs are " + std::to_string(width) + " dots wide; the ROM fonts need 8");
    }
    return glyphs_from(bytes, header_size, count, height, name);
  }
  throw SourceError(name + ": not a PSF console font");
}

PsfFont read_psf(const std::filesystem::path& path) { return decode_psf(read_maybe_gzip(path), path.string()); }

}  // namespace fontgen
