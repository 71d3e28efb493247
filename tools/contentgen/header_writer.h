#pragma once
// Writes the generated header with the built-in artwork and texts.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace contentgen {

struct BuiltInArt {
  std::vector<std::uint8_t> picture;
  std::vector<std::uint8_t> font_sheet;
  std::vector<std::uint8_t> main_text;
  std::vector<std::uint8_t> members_text;
};

void write_art_header(const std::filesystem::path& path, const BuiltInArt& art);

}  // namespace contentgen
