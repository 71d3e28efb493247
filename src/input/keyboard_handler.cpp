/*
 * Turns keyboard interrupts into a table of key states, which a separate dispatch reads to end,
 * pause or adjust the show. The interrupt side only records and acknowledges bytes; the dispatch
 * acts on them later. Installing saves the previous vector, so it must come before restoring.
 */
#include "input/keyboard_handler.h"

#include "platform/software_pc.h"

namespace unchained {

namespace {
using platform::kKeyboardVector;
constexpr std::uint8_t kEndOfInterrupt = platform::InterruptController::kNonSpecificEoi;
}  // namespace

KeyboardHandler::KeyboardHandler(platform::PcOperations& pc, ShowState& state)
    : pc_(pc), state_(state), handler_address_(pc.place_code([this] { on_keyboard_interrupt(); })) {}

void KeyboardHandler::install_keyboard_handler() {
  saved_vector_ = pc_.get_interrupt_vector(kKeyboardVector);
  pc_.set_interrupt_vector(kKeyboardVector, handler_address_);
}

void KeyboardHandler::restore_keyboard_handler() { pc_.set_interrupt_vector(kKeyboardVector, saved_vector_); }

void KeyboardHandler::on_keyboard_interrupt() {
  const std::uint8_t b = pc_.read_port(platform::port::kKeyboardData);
  // The Escape press is not recorded: a seen Escape means it was released.
  if (b != scan::kEscape) {
    const bool is_break = b & scan::kBreakBit;
    // A byte of 0xB9 has the break bit set, so entry 0x39 becomes not pressed but seen.
    table_[b & 0x7F] = KeyState{static_cast<std::uint8_t>(is_break ? 0 : 1), 1};
  }
  const std::uint8_t v = pc_.read_port(platform::port::kSystemControlB);
  // Raising bit 7 and then putting the old value back acknowledges the byte to the keyboard; the
  // interrupt controller needs its own end-of-interrupt as well.
  pc_.write_port(platform::port::kSystemControlB, v | 0x80);
  pc_.write_port(platform::port::kSystemControlB, v);
  pc_.write_port(platform::port::kPicCommand, kEndOfInterrupt);
  // The handler it replaced is never called: no key reaches the BIOS.
}

bool KeyboardHandler::take_press(std::uint8_t key) {
  if (table_[key].pressed != 1) return false;
  // Clearing the press makes it count once, until another make code sets it again.
  table_[key].pressed = 0;
  return true;
}

void KeyboardHandler::pause_until_escape() {
  // The release of this same Escape is recorded by the interrupt handler, so a later dispatch ends
  // the show.
  while (pc_.read_port(platform::port::kKeyboardData) != scan::kEscape) {
  }
}

bool KeyboardHandler::dispatch_keys() {
  if (table_[scan::kEscape].seen == 1) return true;
  if (take_press(scan::kSpace)) pause_until_escape();
  // The spacing wraps at eight bits: 254 plus 2 gives 0.
  if (take_press(scan::kKeypadPlus)) state_.bar_spacing = static_cast<std::uint8_t>(state_.bar_spacing + 2);
  if (take_press(scan::kKeypadMinus)) state_.bar_spacing = static_cast<std::uint8_t>(state_.bar_spacing - 2);
  return false;
}

}  // namespace unchained
