/*
 * Turns the intro's requests into port, memory, BIOS and DOS traffic on the SoftwarePc. Each
 * public operation here except place_code first charges one routine step, so a due retrace or key
 * interrupt can run before its bus work. Adapter registers are reached by writing an index port
 * and then using the data port after it. write_reg holds that pair without a charge, so an
 * operation that sets two registers still costs one step.
 */
#include "platform/pc_operations.h"

#include <utility>

#include "platform/bios_data_area.h"
#include "platform/dos.h"

namespace unchained::platform {

namespace {
std::uint16_t index_port(VgaUnit unit) {
  switch (unit) {
    case VgaUnit::sequencer: return vga_port::kSequencerIndex;
    case VgaUnit::crtc: return vga_port::kCrtcIndex;
    default: return vga_port::kGraphicsIndex;
  }
}
}  // namespace

std::uint8_t PcOperations::vga_read_reg(VgaUnit unit, std::uint8_t index) {
  step();
  const std::uint16_t port = index_port(unit);
  machine_.out(port, index);
  return machine_.in(static_cast<std::uint16_t>(port + 1));
}

void PcOperations::vga_write_reg(VgaUnit unit, std::uint8_t index, std::uint8_t value) {
  step();
  write_reg(unit, index, value);
}

void PcOperations::write_reg(VgaUnit unit, std::uint8_t index, std::uint8_t value) {
  const std::uint16_t port = index_port(unit);
  machine_.out(port, index);
  machine_.out(static_cast<std::uint16_t>(port + 1), value);
}

void PcOperations::set_map_mask(std::uint8_t mask) {
  step();
  write_reg(VgaUnit::sequencer, kSeqMapMask, mask);
}

void PcOperations::set_display_start(std::uint16_t offset) {
  step();
  // Keeps a key handler from running between the two halves; 3E80h goes out as 80h, then 3Eh. The
  // retrace latches the start whatever the flag says, and sti leaves interrupts on even if the
  // caller had them off.
  machine_.cli();
  write_reg(VgaUnit::crtc, kCrtcStartLow, static_cast<std::uint8_t>(offset));
  write_reg(VgaUnit::crtc, kCrtcStartHigh, static_cast<std::uint8_t>(offset >> 8));
  machine_.sti();
}

void PcOperations::load_dac(const Palette& palette) {
  step();
  machine_.cli();
  // Set once: the DAC moves on by itself after each three bytes, so a handler touching it midway
  // would shift the remaining colours.
  machine_.out(vga_port::kDacWriteIndex, 0);
  machine_.out_run(vga_port::kDacData, palette);  // REP OUTSB
  machine_.sti();
}

void PcOperations::set_dac_entry(std::uint8_t index, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  step();
  machine_.out(vga_port::kDacWriteIndex, index);
  machine_.out(vga_port::kDacData, r);
  machine_.out(vga_port::kDacData, g);
  machine_.out(vga_port::kDacData, b);
}

void PcOperations::wait_retrace_end() {
  step();
  // Outside a retrace this waits for the next one; inside one it passes at once, and the second
  // poll finds that same retrace's end.
  machine_.poll_until(vga_port::kInputStatus1, kStatusVerticalRetrace, kStatusVerticalRetrace);
  machine_.poll_until(vga_port::kInputStatus1, kStatusVerticalRetrace, 0);
}

void PcOperations::wait_display_active() {
  step();
  machine_.poll_until(vga_port::kInputStatus1, kStatusDisplayDisabled, 0);
}

void PcOperations::print_dollar_string(std::span<const std::uint8_t> text) {
  step();
  dos_print_dollar_string(machine_, text);
}

void PcOperations::terminate(std::uint8_t exit_code) {
  step();
  dos_terminate(exit_code);
}

FarPointer PcOperations::get_interrupt_vector(std::uint8_t number) const {
  step();
  return dos_get_interrupt_vector(machine_, number);
}

void PcOperations::set_interrupt_vector(std::uint8_t number, FarPointer handler) {
  step();
  dos_set_interrupt_vector(machine_, number, handler);
}

std::uint8_t PcOperations::bios_text_rows() const {
  step();
  // The result is one less than the number of rows: 24 for a 25-row screen.
  return machine_.read_low(bda::kRowsMinusOne);
}

std::uint16_t PcOperations::bios_regen_bytes() const {
  step();
  return machine_.read_low_word(bda::kRegenBytes);
}

// Loading is the program's start, not its work: no step.
FarPointer PcOperations::place_code(std::function<void()> routine) {
  const FarPointer where{kProgramCodeSegment, next_code_offset_};
  // Routines are told apart by address, so each gets its own: 0100h, 0140h, 0180h. The offset
  // wraps at 64 KiB, and the 1025th call would replace the first routine.
  next_code_offset_ = static_cast<std::uint16_t>(next_code_offset_ + 0x40);
  machine_.place_routine(where, std::move(routine));
  return where;
}

}  // namespace unchained::platform
