#pragma once
// The scroll messages: lines of upper-case text joined with single spaces,
// checked against the font's character set and the fixed lengths.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace contentgen {

// The message bytes followed by the ending 00h. Throws ContentError when a
// character has no glyph or the joined length differs from `length`.
std::vector<std::uint8_t> read_scroll_text(const std::filesystem::path& path, std::size_t length);

}  // namespace contentgen
