#pragma once
// What the intro requires of its PC: the VGA adapter interface and the DOS,
// BIOS and port services, each done as the real program does it, with port
// I/O, memory accesses and BIOS or DOS calls on the software PC.
//
// Names: the intro holds these operations as `pc`; the SoftwarePc behind
// them is `machine` wherever it is held.
//
// Every operation is one routine step of the processor's work
// (SoftwarePc::routine_step), charged before its bus work; it costs time
// only when the PC has a period machine's costs.

#include <cstdint>
#include <functional>
#include <span>

#include "platform/far_pointer.h"
#include "platform/software_pc.h"
#include "platform/text_memory_rewrite.h"
#include "platform/vga/palette.h"
#include "platform/video_bios.h"

namespace unchained::platform {

enum class VgaUnit { sequencer, crtc, graphics };

class PcOperations {
 public:
  explicit PcOperations(SoftwarePc& machine) : machine_(machine) {}

  // VGA adapter.
  void vga_set_mode(std::uint8_t mode) {
    step();
    bios_set_mode(machine_, mode);
  }
  ModeInfo vga_get_mode() const {
    step();
    return bios_get_mode(machine_);
  }
  DisplayCombination vga_display_combination() const {
    step();
    return bios_display_combination(machine_);
  }
  std::uint8_t vga_read_reg(VgaUnit unit, std::uint8_t index);
  void vga_write_reg(VgaUnit unit, std::uint8_t index, std::uint8_t value);
  void set_map_mask(std::uint8_t mask);
  void set_display_start(std::uint16_t offset);
  void load_dac(const Palette& palette);
  void set_dac_entry(std::uint8_t index, std::uint8_t r, std::uint8_t g, std::uint8_t b);
  void wait_retrace_end();
  void wait_display_active();

  // Planar memory at A000h and text memory at B800h.
  std::uint8_t planar_read(std::uint16_t offset) {
    step();
    return machine_.read_video(offset);
  }
  void planar_write(std::uint16_t offset, std::uint8_t value) {
    step();
    machine_.write_video(offset, value);
  }
  // What the program does with one string instruction, REP MOVSB into the
  // page from its own memory, or within the page (the latched copy of a
  // whole row in write mode 1), as one operation over the run. Each byte
  // costs the machine what a planar_write (and a planar_read) of it did.
  void planar_write_run(std::uint16_t offset, std::span<const std::uint8_t> bytes) {
    machine_.write_video_run(offset, bytes);
  }
  void planar_copy_run(std::uint16_t from, std::uint16_t to, std::uint16_t count) {
    machine_.copy_video_run(from, to, count);
  }
  // A loop of text_memory_read over `count` offsets from `offset`, and
  // text_memory_write where `routine` changed the byte read. The routine,
  // void routine(std::uint16_t offset, std::span<std::uint8_t> bytes), is
  // handed the bytes read from `offset` on, a run at a time, and rewrites
  // them in place, each from itself and its offset alone: where the runs
  // split depends on the clock.
  template <typename Routine>
  void text_memory_rewrite(std::uint16_t offset, std::uint16_t count, Routine routine) {
    machine_.rewrite_text_run(offset, count, routine);
  }
  std::uint8_t text_memory_read(std::uint16_t offset) {
    step();
    return machine_.read_text(offset);
  }
  void text_memory_write(std::uint16_t offset, std::uint8_t value) {
    step();
    machine_.write_text(offset, value);
  }

  // DOS, BIOS data area, ports, ROM, interrupt flag.
  void print_dollar_string(std::span<const std::uint8_t> text);
  [[noreturn]] void terminate(std::uint8_t exit_code);
  FarPointer get_interrupt_vector(std::uint8_t number) const;
  void set_interrupt_vector(std::uint8_t number, FarPointer handler);
  std::uint8_t read_port(std::uint16_t port) {
    step();
    return machine_.in(port);
  }
  void write_port(std::uint16_t port, std::uint8_t value) {
    step();
    machine_.out(port, value);
  }
  std::uint8_t bios_text_rows() const;
  std::uint16_t bios_regen_bytes() const;
  std::uint16_t rom_word(std::uint16_t offset) const {
    step();
    return machine_.rom().word(offset);
  }
  void disable_interrupts() {
    step();
    machine_.cli();
  }
  void enable_interrupts() {
    step();
    machine_.sti();
  }

  // Loading: the far address at which a routine of the program sits in its
  // code segment, so that an interrupt vector can point at it.
  FarPointer place_code(std::function<void()> routine);

 private:
  // Time passes on the machine even for an operation that changes nothing
  // of it, such as a query.
  void step() const { machine_.routine_step(); }
  void write_reg(VgaUnit unit, std::uint8_t index, std::uint8_t value);

  SoftwarePc& machine_;
  std::uint16_t next_code_offset_ = 0x0100;
};

}  // namespace unchained::platform
