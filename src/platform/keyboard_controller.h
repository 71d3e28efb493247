#pragma once
// The 8042 keyboard controller as the program sees it through port 60h:
// key bytes (scan code set 1) queue up in arrival order; one of them is
// current and reads back however often port 60h is read. The next byte
// becomes current only once the current one has been read and at least
// 1 ms after it arrived, as bytes come over the keyboard's serial line.

#include <cstdint>
#include <deque>

#include "platform/vga/vga_timing.h"

namespace unchained::platform {

class KeyboardController {
 public:
  static constexpr Tick kByteInterval = kTicksPerMillisecond;

  // A byte from the keyboard enters the queue at time `at`.
  void enqueue(std::uint8_t byte, Tick at);

  // When the next queued byte becomes current, or kNever.
  Tick next_byte_time() const;
  // Makes the next queued byte current if its time has come.
  bool advance(Tick now);

  // Port 60h.
  std::uint8_t read_data(Tick now);
  std::uint8_t current_byte() const { return current_; }
  bool has_unread_byte() const { return unread_; }

  // IRQ1 rises when a byte becomes current and falls when it is read; the
  // interrupt controller takes the rising edge once.
  bool interrupt_requested() const { return unread_ && !irq_taken_; }
  void acknowledge_interrupt() { irq_taken_ = true; }

  // Port 61h (system control port B): stored and read back.
  std::uint8_t port_b() const { return port_b_; }
  void write_port_b(std::uint8_t value) { port_b_ = value; }

  std::size_t queued() const { return queue_.size(); }
  // The bytes waiting behind the current one, in arrival order.
  struct Pending {
    std::uint8_t byte;
    Tick at;
  };
  const std::deque<Pending>& pending() const { return queue_; }

 private:
  std::deque<Pending> queue_;
  std::uint8_t current_ = 0;
  bool unread_ = false;
  bool irq_taken_ = false;
  bool any_current_ = false;
  Tick current_arrived_ = 0;
  Tick current_read_at_ = 0;
  std::uint8_t port_b_ = 0x30;
};

}  // namespace unchained::platform
