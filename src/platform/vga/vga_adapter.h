#pragma once
// The VGA hardware: four 64 KiB planes with their read latches, the
// sequencer, CRT controller, graphics controller and attribute controller
// register files, the colour DAC, and the CPU's view of video memory.
// It knows nothing of BIOS modes; the video BIOS programs it through ports.

#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/vga/vga_registers.h"
#include "platform/vga/vga_timing.h"

namespace unchained::platform {

// How the CRTC walks video memory: its memory address counter advances by
// the offset register (13h, in words) from one row to the next, and turns
// into a plane offset by the addressing mode of registers 14h (double
// words) and 17h (bytes, or words with bit 0 from bit 15 or 13): a shift
// left and high counter bits brought round. Taken apart once a frame, used
// for graphics and text alike.
struct CrtcAddressing {
  std::uint32_t row_advance = 0;
  unsigned shift = 0;
  unsigned high_shift = 0;
  std::uint32_t high_mask = 0;

  std::uint32_t plane_offset(std::uint32_t counter) const {
    return ((counter << shift) | ((counter >> high_shift) & high_mask)) & (kPlaneBytes - 1);
  }
  // Byte mode: consecutive counter values are consecutive offsets.
  bool is_byte_mode() const { return shift == 0 && high_mask == 0; }
};

class VgaAdapter {
 public:
  // Video memory, offset by offset: [o][p] is byte o of plane p.
  using Planes = std::array<std::array<std::uint8_t, kPlanes>, kPlaneBytes>;

  VgaAdapter();

  static bool decodes_port(std::uint16_t port) { return port >= vga_port::kFirst && port <= vga_port::kLast; }
  std::uint8_t read_port(std::uint16_t port, Tick now);
  void write_port(std::uint16_t port, std::uint8_t value) {
    if (port == vga_port::kDacData) {  // 768 of these a frame
      dac[dac_write_index_ * 3u + dac_write_component_] = value & 0x3F;
      if (++dac_write_component_ == 3) {
        dac_write_component_ = 0;
        ++dac_write_index_;
      }
      return;
    }
    write_register_port(port, value);
  }

  // The DAC byte (entry * 3 + component) that the next write to the data
  // port sets.
  std::uint16_t dac_write_slot() const {
    return static_cast<std::uint16_t>(dac_write_index_ * 3u + dac_write_component_);
  }

  // CPU access to the 128 KiB window at A0000h; offset counts from A0000h.
  // The unchained 256-colour layout (planar addressing at A000h, write
  // mode 0 plain or write mode 1) takes a short path: the show lives there.
  // So does a plain text mode's B8000h window (odd/even, write mode 0
  // plain): the loader's morph lives there.
  std::uint8_t read_memory(std::uint32_t offset) {
    if (fast_planar_ && offset < kPlaneBytes && !read_compare_) {
      std::memcpy(latches.data(), memory[offset].data(), 4);
      return latches[read_plane_];
    }
    if (fast_text_ && offset - kTextWindowBase < kTextWindowBytes) {
      const PlainText text = plain_text_access();
      latch(text, offset - kTextWindowBase);
      return text.read(offset - kTextWindowBase);
    }
    return read_memory_general(offset);
  }
  void write_memory(std::uint32_t offset, std::uint8_t value) {
    if (fast_planar_ && offset < kPlaneBytes && fast_write_) {
      // The four planes' bytes at one offset are one 32-bit word: the map
      // mask selects its bytes, the latches or the value fill them.
      std::uint32_t word;
      std::uint32_t data;
      std::memcpy(&word, memory[offset].data(), 4);
      if (write_mode1_) {
        std::memcpy(&data, latches.data(), 4);
      } else {
        data = value * 0x01010101u;
      }
      word = (word & ~map_mask_bytes_) | (data & map_mask_bytes_);
      std::memcpy(memory[offset].data(), &word, 4);
      return;
    }
    if (fast_text_ && offset - kTextWindowBase < kTextWindowBytes) {
      plain_text_access().write(offset - kTextWindowBase, value);
      return;
    }
    write_memory_general(offset, value);
  }

  // A plain text mode's window at B8000h, as read_memory and write_memory
  // reach it there, with the registers taken once: for a run of accesses
  // with nothing else done to the adapter. `a` counts from B8000h, below
  // kTextWindowBytes; a read loads the latches only through latch().
  struct PlainText {
    Planes* planes;
    unsigned read_plane;  // 0 or 2: the read map's pair
    std::array<std::uint32_t, 2> write_mask;  // the map mask's planes among 0 and 2, and among 1 and 3

    std::uint8_t read(std::uint32_t a) const { return (*planes)[a & ~1u][read_plane | (a & 1)]; }
    // A write reaches only the plane that a read of its address reads:
    // then a write is a store of that byte alone.
    bool writes_back_reads() const {
      return write_mask[0] == plane_bytes(read_plane) && write_mask[1] == plane_bytes(read_plane | 1);
    }
    void write_back(std::uint32_t a, std::uint8_t value) const { (*planes)[a & ~1u][read_plane | (a & 1)] = value; }
    // read() of the bytes from `a` on, one after another, and write_back()
    // of those of `bytes` that differ from what was `read`, returning how
    // many (text_runs.cpp); a run ends below kTextWindowBytes.
    void read_run(std::uint32_t a, std::span<std::uint8_t> into) const;
    std::size_t write_back_changes(std::uint32_t a, std::span<const std::uint8_t> read,
                                   std::span<const std::uint8_t> bytes) const;
    void write(std::uint32_t a, std::uint8_t value) const {
      // Even addresses reach planes 0 and 2, odd ones 1 and 3.
      auto& cell = (*planes)[a & ~1u];
      std::uint32_t word;
      std::memcpy(&word, cell.data(), 4);
      word = (word & ~write_mask[a & 1]) | (value * 0x01010101u & write_mask[a & 1]);
      std::memcpy(cell.data(), &word, 4);
    }
  };
  // Plane p's byte of a 32-bit word of the four planes at one offset.
  static std::uint32_t plane_bytes(unsigned p) {
    std::array<std::uint8_t, kPlanes> bytes{};
    bytes[p % kPlanes] = 0xFF;
    std::uint32_t word;
    std::memcpy(&word, bytes.data(), 4);
    return word;
  }
  bool plain_text() const { return fast_text_; }
  PlainText plain_text_access() {
    return {&memory,
            text_read_plane_,
            {map_mask_bytes_ & (plane_bytes(0) | plane_bytes(2)), map_mask_bytes_ & (plane_bytes(1) | plane_bytes(3))}};
  }
  void latch(const PlainText& text, std::uint32_t a) { latches = (*text.planes)[a & ~1u]; }

  // The string instructions over the window (memory_runs.cpp): REP MOVSB
  // into it from the program's memory, and within it (a latched copy in
  // write mode 1). Byte after byte as write_memory and read_memory do.
  void write_memory_run(std::uint32_t offset, std::span<const std::uint8_t> bytes);
  void copy_memory_run(std::uint32_t from, std::uint32_t to, std::size_t count);
  // REP OUTSB to one port.
  void write_port_run(std::uint16_t port, std::span<const std::uint8_t> bytes);

  // The CRTC's addressing mode as its registers set it now.
  CrtcAddressing crtc_addressing() const {
    const std::uint32_t row_advance = 2u * crtc[kCrtcOffset];
    if (crtc[kCrtcUnderline] & kCrtcDoubleWord) return {row_advance, 2, 14, 3};
    if (crtc[kCrtcModeControl] & kCrtcByteMode) return {row_advance, 0, 0, 0};
    return {row_advance, 1, (crtc[kCrtcModeControl] & kCrtcAddressWrap) ? 15u : 13u, 1};
  }

  // Byte o of plane p.
  std::uint8_t& plane(unsigned p, std::uint32_t o) { return memory[o % kPlaneBytes][p % kPlanes]; }
  std::uint8_t plane(unsigned p, std::uint32_t o) const { return memory[o % kPlaneBytes][p % kPlanes]; }

  // Recomputes the access paths after registers were set directly.
  void refresh_access();

  // Called at the start of every vertical retrace: the CRTC takes its
  // start address for the frame that follows.
  void latch_display_start();
  std::uint16_t latched_display_start() const { return latched_start_; }
  // The CRTC register the data port reaches now.
  std::uint8_t crtc_index() const { return crtc_index_; }

  // Direct register and memory access for the BIOS and the display.
  // Video memory, offset by offset: memory[o][p] is byte o of plane p.
  Planes memory{};
  std::array<std::uint8_t, kSequencerRegisters> sequencer{};
  std::array<std::uint8_t, kCrtcRegisters> crtc{};
  std::array<std::uint8_t, kGraphicsRegisters> graphics{};
  std::array<std::uint8_t, kAttributeRegisters> attribute{};
  std::array<std::uint8_t, kDacBytes> dac{};
  std::array<std::uint8_t, kPlanes> latches{};
  std::uint8_t misc_output = kMiscMode03;
  std::uint8_t pel_mask = 0xFF;

  void write_graphics(std::uint8_t index, std::uint8_t value);
  void write_sequencer(std::uint8_t index, std::uint8_t value);

 private:
  struct Decoded {
    bool hit;
    std::uint32_t plane_offset;
    std::uint8_t plane_select;  // planes the access may touch, one bit each
  };
  void write_register_port(std::uint16_t port, std::uint8_t value);
  Decoded decode(std::uint32_t offset) const;
  std::uint8_t alu(std::uint8_t data, std::uint8_t latch, std::uint8_t bit_mask) const;
  void write_planes(const Decoded& where, std::uint8_t value);
  std::uint8_t read_planes(const Decoded& where);
  std::uint8_t read_memory_general(std::uint32_t offset);
  bool run_is_plain(std::uint32_t offset, std::size_t count) const;
  void refresh_text_access();
  void write_memory_general(std::uint32_t offset, std::uint8_t value);

  std::uint8_t sequencer_index_ = 0;
  std::uint8_t crtc_index_ = 0;
  std::uint8_t graphics_index_ = 0;
  std::uint8_t attribute_index_ = 0;
  bool attribute_expects_data_ = false;
  std::uint8_t dac_write_index_ = 0;
  std::uint8_t dac_write_component_ = 0;
  std::uint8_t dac_read_index_ = 0;
  std::uint8_t dac_read_component_ = 0;
  std::uint16_t latched_start_ = 0;
  bool plain_write_mode0_ = true;
  bool fast_planar_ = false;  // A0000h-AFFFFh, one byte of every plane per offset
  bool fast_write_ = false;   // write mode 0 without set/reset, rotate, logic or mask; or mode 1
  bool write_mode1_ = false;
  bool read_compare_ = false;
  unsigned read_plane_ = 0;
  std::uint32_t map_mask_bytes_ = 0xFFFFFFFFu;  // the map mask, one byte per plane
  bool fast_text_ = false;                      // B8000h-BFFFFh odd/even, plain reads and writes
  unsigned text_read_plane_ = 0;                // the read map's odd/even pair: 0 or 2
};

}  // namespace unchained::platform
