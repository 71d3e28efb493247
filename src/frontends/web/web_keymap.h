#pragma once
// The page's keys to the PC keyboard: which key of it each browser key is.
// A key is named by its KeyboardEvent.code, the physical position whatever
// the layout, which is what a scan code is too.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/scan_codes.h"

namespace unchained::frontends {

// The PC key at the position KeyboardEvent.code `code` names, or
// PcKey::none where a PC keyboard has no such key.
platform::PcKey pc_key_of_code(std::string_view code);

// The bytes a PC keyboard sends for the key at `code` going down (make) or
// up (break); none for positions a PC keyboard lacks.
std::vector<std::uint8_t> scan_codes_for_code(std::string_view code, bool pressed);

}  // namespace unchained::frontends
