#pragma once
// The backdrop gradient: one palette entry per picture row from row 0,
// entries 96 to 254. Scene preparation paints them into the picture's
// background; the palette composer gives them their colours and lays the
// bars over them.

#include <cstdint>

namespace unchained::backdrop {

inline constexpr std::uint8_t kFirstEntry = 96;
inline constexpr unsigned kRows = 159;  // rows 0..158; entry 255 is never painted

}  // namespace unchained::backdrop
