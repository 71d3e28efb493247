#pragma once
// The show's keyboard: an interrupt handler that records every byte the
// keyboard controller delivers, and the once-a-frame dispatch of the four
// keys the show reacts to.

#include "platform/pc_operations.h"
#include "shared/key_state_table.h"
#include "shared/scan_codes.h"
#include "shared/show_state.h"

namespace unchained {

class KeyboardHandler {
 public:
  KeyboardHandler(platform::PcOperations& pc, ShowState& state);
  KeyboardHandler(const KeyboardHandler&) = delete;  // its address is in the vector table
  KeyboardHandler& operator=(const KeyboardHandler&) = delete;

  void install_keyboard_handler();
  void restore_keyboard_handler();
  void on_keyboard_interrupt();
  // True when Escape has been released: the show is to end.
  bool dispatch_keys();

  const KeyStateTable& key_states() const { return table_; }
  platform::FarPointer handler_address() const { return handler_address_; }

 private:
  bool take_press(std::uint8_t key);
  void pause_until_escape();

  platform::PcOperations& pc_;
  ShowState& state_;
  KeyStateTable table_{};
  platform::FarPointer handler_address_;
  platform::FarPointer saved_vector_{};
};

}  // namespace unchained
