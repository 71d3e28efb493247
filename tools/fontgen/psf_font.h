#pragma once
// Reading a Linux console font: PSF version 1 or 2, gzip-compressed or not
// (console-data ships them as *.psf.gz). Only what the ROM fonts need is
// kept: the bitmaps of 8-dot-wide glyphs, one byte a line, in file order.

#include <cstdint>
#include <filesystem>
#include <string>
#include <stdexcept>
#include <vector>

namespace fontgen {

// A fault in a source file; the message names the file.
class SourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PsfFont {
  unsigned lines = 0;                              // the glyph height
  std::vector<std::vector<std::uint8_t>> glyphs;  // glyphs[i][line], bit 7 the leftmost dot
};

// The whole file, decompressed if it is gzip; throws SourceError.
std::vector<std::uint8_t> read_maybe_gzip(const std::filesystem::path& path);

// Decodes PSF1 or PSF2 bytes; `name` is for messages. Throws SourceError
// for anything else, or for glyphs other than 8 dots wide.
PsfFont decode_psf(const std::vector<std::uint8_t>& bytes, const std::string& name);

PsfFont read_psf(const std::filesystem::path& path);

}  // namespace fontgen
