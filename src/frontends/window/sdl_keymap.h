#pragma once
// Host keys to the PC keyboard: which key of it each SDL key is.

#include <cstdint>
#include <vector>

#include <SDL2/SDL_scancode.h>

#include "platform/scan_codes.h"

namespace unchained::frontends {

// The PC key at an SDL key's place, or PcKey::none where a PC keyboard has
// no such key.
platform::PcKey pc_key_of(SDL_Scancode key);

// The bytes a PC keyboard sends for a key going down (make) or up (break);
// none for keys a PC keyboard lacks.
std::vector<std::uint8_t> scan_codes_for(SDL_Scancode key, bool pressed);

}  // namespace unchained::frontends
