#pragma once
// The video BIOS's teletype output (INT 10h function 0Eh), which DOS uses to
// put console text on the screen: characters at the cursor, carriage return,
// line feed with scrolling, backspace, and the bell (silent here).

#include <cstdint>

#include "platform/software_pc.h"

namespace unchained::platform {

void bios_teletype(SoftwarePc& machine, std::uint8_t character);

}  // namespace unchained::platform
