#pragma once
// Turns UTF-8 source text into code page 437 bytes at compile time, for the
// printable ASCII range and the box-drawing characters a text screen uses.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace unchained::content {

namespace detail {

struct BoxGlyph {
  char32_t unicode;
  std::uint8_t cp437;
};

// The code page's line-drawing range, B3h to DAh.
inline constexpr std::array<BoxGlyph, 40> kBoxGlyphs = {{
    {U'│', 0xB3}, {U'┤', 0xB4}, {U'╡', 0xB5}, {U'╢', 0xB6}, {U'╖', 0xB7}, {U'╕', 0xB8}, {U'╣', 0xB9}, {U'║', 0xBA},
    {U'╗', 0xBB}, {U'╝', 0xBC}, {U'╜', 0xBD}, {U'╛', 0xBE}, {U'┐', 0xBF}, {U'└', 0xC0}, {U'┴', 0xC1}, {U'┬', 0xC2},
    {U'├', 0xC3}, {U'─', 0xC4}, {U'┼', 0xC5}, {U'╞', 0xC6}, {U'╟', 0xC7}, {U'╚', 0xC8}, {U'╔', 0xC9}, {U'╩', 0xCA},
    {U'╦', 0xCB}, {U'╠', 0xCC}, {U'═', 0xCD}, {U'╬', 0xCE}, {U'╧', 0xCF}, {U'╨', 0xD0}, {U'╤', 0xD1}, {U'╥', 0xD2},
    {U'╙', 0xD3}, {U'╘', 0xD4}, {U'╒', 0xD5}, {U'╓', 0xD6}, {U'╫', 0xD7}, {U'╪', 0xD8}, {U'┘', 0xD9}, {U'┌', 0xDA},
}};

consteval std::uint8_t to_cp437(char32_t c) {
  if (c >= 0x20 && c <= 0x7E) return static_cast<std::uint8_t>(c);
  for (const BoxGlyph& g : kBoxGlyphs)
    if (g.unicode == c) return g.cp437;
  throw "a character outside printable ASCII and the box-drawing range";
}

}  // namespace detail

// Exactly N characters of UTF-8 text as code page 437 bytes.
template <std::size_t N>
consteval std::array<std::uint8_t, N> cp437_line(std::string_view utf8) {
  std::array<std::uint8_t, N> out{};
  std::size_t count = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    char32_t c = lead;
    std::size_t length = 1;
    if (lead >= 0xE0) {
      c = lead & 0x0F;
      length = 3;
    } else if (lead >= 0xC0) {
      c = lead & 0x1F;
      length = 2;
    }
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    if (count >= N) throw "line longer than its width";
    out[count++] = detail::to_cp437(c);
  }
  if (count != N) throw "line shorter than its width";
  return out;
}

}  // namespace unchained::content
