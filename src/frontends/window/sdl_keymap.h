#pragma once
// Host keys to the PC keyboard's scan code set 1.

#include <cstdint>
#include <vector>

#include <SDL2/SDL_scancode.h>

namespace unchained::frontends {

// The bytes a PC keyboard sends for a key going down (make) or up (break):
// extended keys with their E0h prefix; none for keys a PC keyboard lacks.
std::vector<std::uint8_t> scan_codes_for(SDL_Scancode key, bool pressed);

}  // namespace unchained::frontends
