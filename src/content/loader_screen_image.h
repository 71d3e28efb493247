#pragma once
// The loader screen: ten rows of eighty characters. Left and right, two
// framed panels (a note, greetings and a signature; members and friends);
// between them the title, a heading, the group's logo in box characters and
// a division line; under them the prompt.

#include <array>
#include <cstdint>
#include <string_view>

#include "content/cp437_text.h"

namespace unchained::content {

inline constexpr std::size_t kLoaderRows = 10;
inline constexpr std::size_t kLoaderColumns = 80;

namespace detail {

// Each row as it appears on the screen, in UTF-8.
inline constexpr std::array<std::string_view, kLoaderRows> kLoaderScreenRows = {
    "┌─────────────────────╖      ORB & KESTREL PRESENT       ┌─────────────────────╖",
    "│HI! THIS IS THE VERY ║    A  P L A N A R  PRODUCTION    │MEMBERS: ORB KESTREL ║",
    "│FIRST VGA INTRO BY US║   ╔═╤════════════════════╤══╗    │ NYXIE TINCTURE      ║",
    "│GREETINGS GO OUT TO: ║   ║ ┬─┐ ┬   ┬─┐ ┬─┐ ┬─┐ ┬─┐ ╙╖   │ HALCYX MOTHWING     ║",
    "│ ZINKWERK PIXELMOTH  ║   ║ │─┘ │   │─│ │ │ │─│ │─┘  ║   │FRIENDS:             ║",
    "│ GLASSHOUSE TEAKETTLE║   ║ │   └─  │ │ │ │ │ │ │ └  ║   │ THE LAMPLIGHT CREW  ║",
    "│ AND ALL THE REST!   ║   ║  ─ ─ ─ ─ ─ ─ ─ ─ ─ ─ ─  ╓╜   │ QUIET VOLTAGE       ║",
    "│ORB / OSLO  DEC 1994 ║   ╚═╧════════════════════╧══╝    │ AND THE NIGHT SHIFT ║",
    "╘═════════════════════╝     - PLANAR VGA DIVISION -      ╘═════════════════════╝",
    "          if you're a member press *welcome-commander-key* -else  esc!          ",
};

consteval std::array<std::uint8_t, kLoaderRows * kLoaderColumns> make_loader_screen() {
  std::array<std::uint8_t, kLoaderRows * kLoaderColumns> image{};
  for (std::size_t row = 0; row < kLoaderRows; ++row) {
    const auto line = cp437_line<kLoaderColumns>(kLoaderScreenRows[row]);
    for (std::size_t column = 0; column < kLoaderColumns; ++column) image[row * kLoaderColumns + column] = line[column];
  }
  return image;
}

}  // namespace detail

inline constexpr std::array<std::uint8_t, kLoaderRows* kLoaderColumns> LoaderScreenImage = detail::make_loader_screen();

}  // namespace unchained::content
