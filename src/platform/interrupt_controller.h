#pragma once
// The master 8259 interrupt controller on ports 20h/21h: a request line is
// served only while it is unmasked and not already in service; the handler's
// end of interrupt (20h to port 20h) takes it out of service.

#include <cstdint>

namespace unchained::platform {

class InterruptController {
 public:
  static constexpr std::uint8_t kNonSpecificEoi = 0x20;

  bool can_serve(unsigned irq) const {
    const auto bit = static_cast<std::uint8_t>(1u << irq);
    return !(mask_ & bit) && !(in_service_ & bit);
  }
  void begin_service(unsigned irq) { in_service_ |= static_cast<std::uint8_t>(1u << irq); }
  bool in_service(unsigned irq) const { return in_service_ & (1u << irq); }

  // Port 20h: OCW2 (end of interrupt) and OCW3 (register select).
  void write_command(std::uint8_t value) {
    if ((value & 0x18) == 0x08) {  // OCW3
      if (value & 0x02) read_in_service_ = value & 0x01;
      return;
    }
    if ((value & 0x18) == 0x00 && (value & 0xE0) == kNonSpecificEoi) {
      // Non-specific EOI: the highest-priority line in service ends.
      for (unsigned irq = 0; irq < 8; ++irq) {
        if (in_service_ & (1u << irq)) {
          in_service_ &= static_cast<std::uint8_t>(~(1u << irq));
          return;
        }
      }
    }
  }
  // Port 20h read: the request register, or the in-service register after OCW3.
  std::uint8_t read_command(std::uint8_t requests) const { return read_in_service_ ? in_service_ : requests; }

  // Port 21h: the mask register.
  std::uint8_t mask() const { return mask_; }
  void write_mask(std::uint8_t value) { mask_ = value; }

 private:
  std::uint8_t mask_ = 0xB8;  // as DOS leaves it: timer, keyboard, cascade and floppy open
  std::uint8_t in_service_ = 0;
  bool read_in_service_ = false;
};

}  // namespace unchained::platform
