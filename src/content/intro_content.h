#pragma once
// The intro's built-in content as the program image holds it once loaded:
// every text, table and image, in the formats the routines read. A run
// works on its own loaded copy, as the original worked on its data segment.

#include <array>
#include <cstdint>

#include "platform/vga/palette.h"

namespace unchained {

struct IntroContent {
  std::array<std::uint8_t, 64000> Picture;    // 320x200 palette indices; the backdrop is painted in place
  std::array<std::uint8_t, 15360> FontSheet;  // 320x48: three rows of twenty 16x16 cells
  std::array<std::uint8_t, 60> GlyphOrder;
  std::array<std::uint8_t, 360> MainScrollText;      // 359 characters and a NUL
  std::array<std::uint8_t, 1116> MembersScrollText;  // 1115 characters and a NUL
  Palette SourcePalette;
  std::array<std::uint8_t, 165> BarProfiles;
  std::array<std::uint8_t, 256> BarPositionTable;
  std::array<std::uint8_t, 64> RippleTable;
  std::array<std::uint8_t, 800> LoaderScreenImage;  // 10 rows of 80 characters, code page 437
  std::array<std::uint8_t, 59> NoVgaMessage;
  std::array<std::uint8_t, 234> ReportTemplate;  // its fields are written in place at exit
  std::array<std::uint8_t, 46> IntegrityFailureText;
};

// The content as the program file holds it.
const IntroContent& built_in_content();

// The self-check: a CRC-32 over all of the content, compared with the
// value computed when the program was built.
std::uint32_t content_checksum(const IntroContent& content);
bool content_is_intact(const IntroContent& content);

}  // namespace unchained
