#include "platform/cmos.h"

namespace unchained::platform {

Cmos::Cmos() {
  // Real-time clock in BCD: 11:17:00, Thursday 22 December 1994.
  ram_[0x00] = 0x00;
  ram_[0x02] = 0x17;
  ram_[0x04] = 0x11;
  ram_[0x06] = 0x05;
  ram_[0x07] = 0x22;
  ram_[0x08] = 0x12;
  ram_[0x09] = 0x94;
  ram_[0x0A] = 0x26;  // 32.768 kHz time base, 1024 Hz periodic rate
  ram_[0x0B] = 0x02;  // 24-hour clock, BCD
  ram_[0x0D] = 0x80;  // battery good
  ram_[0x10] = 0x40;  // one 1.44 MB floppy drive
  ram_[0x12] = 0xF0;  // hard disk type in the extended byte
  ram_[0x14] = 0x2D;  // equipment: VGA/EGA, floppy, maths coprocessor
  ram_[0x15] = 0x80;  // 640 KiB base memory
  ram_[0x16] = 0x02;
  ram_[0x17] = 0x00;  // 3 MiB extended memory
  ram_[0x18] = 0x0C;
  ram_[0x19] = 0x2F;
  ram_[0x32] = 0x19;  // century
}

}  // namespace unchained::platform
