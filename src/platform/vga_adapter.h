#pragma once
// The VGA hardware: four 64 KiB planes with their read latches, the
// sequencer, CRT controller, graphics controller and attribute controller
// register files, the colour DAC, and the CPU's view of video memory.
// It knows nothing of BIOS modes; the video BIOS programs it through ports.

#include <array>
#include <cstdint>

#include "platform/vga_timing.h"

namespace unchained::platform {

inline constexpr std::uint32_t kPlaneBytes = 0x10000;

// I/O ports of the colour VGA.
namespace vga_port {
inline constexpr std::uint16_t kAttributeIndexData = 0x3C0;
inline constexpr std::uint16_t kAttributeRead = 0x3C1;
inline constexpr std::uint16_t kMiscWrite = 0x3C2;
inline constexpr std::uint16_t kSequencerIndex = 0x3C4;
inline constexpr std::uint16_t kSequencerData = 0x3C5;
inline constexpr std::uint16_t kPelMask = 0x3C6;
inline constexpr std::uint16_t kDacReadIndex = 0x3C7;
inline constexpr std::uint16_t kDacWriteIndex = 0x3C8;
inline constexpr std::uint16_t kDacData = 0x3C9;
inline constexpr std::uint16_t kMiscRead = 0x3CC;
inline constexpr std::uint16_t kGraphicsIndex = 0x3CE;
inline constexpr std::uint16_t kGraphicsData = 0x3CF;
inline constexpr std::uint16_t kCrtcIndex = 0x3D4;
inline constexpr std::uint16_t kCrtcData = 0x3D5;
inline constexpr std::uint16_t kInputStatus1 = 0x3DA;
}  // namespace vga_port

class VgaAdapter {
 public:
  VgaAdapter();

  static bool decodes_port(std::uint16_t port) { return port >= 0x3C0 && port <= 0x3DF; }
  std::uint8_t read_port(std::uint16_t port, Tick now);
  void write_port(std::uint16_t port, std::uint8_t value);

  // CPU access to the 128 KiB window at A0000h; offset counts from A0000h.
  // The unchained 256-colour layout (planar addressing at A000h, write
  // mode 0 plain or write mode 1) takes a short path: the show lives there.
  std::uint8_t read_memory(std::uint32_t offset) {
    if (fast_planar_ && offset < kPlaneBytes && !read_compare_) {
      for (unsigned p = 0; p < 4; ++p) latches[p] = planes[p][offset];
      return latches[read_plane_];
    }
    return read_memory_general(offset);
  }
  void write_memory(std::uint32_t offset, std::uint8_t value) {
    if (fast_planar_ && offset < kPlaneBytes && fast_write_) {
      const std::uint8_t enabled = sequencer[0x02];
      const bool latched = write_mode1_;
      for (unsigned p = 0; p < 4; ++p)
        if (enabled & (1u << p)) planes[p][offset] = latched ? latches[p] : value;
      return;
    }
    write_memory_general(offset, value);
  }

  // Recomputes the access paths after registers were set directly.
  void refresh_access();

  // Called at the start of every vertical retrace: the CRTC takes its
  // start address for the frame that follows.
  void latch_display_start();
  std::uint16_t latched_display_start() const { return latched_start_; }

  // Direct register and memory access for the BIOS and the display.
  std::array<std::array<std::uint8_t, kPlaneBytes>, 4> planes{};
  std::array<std::uint8_t, 5> sequencer{};
  std::array<std::uint8_t, 25> crtc{};
  std::array<std::uint8_t, 9> graphics{};
  std::array<std::uint8_t, 21> attribute{};
  std::array<std::uint8_t, 768> dac{};
  std::array<std::uint8_t, 4> latches{};
  std::uint8_t misc_output = 0x67;
  std::uint8_t pel_mask = 0xFF;

  void write_graphics(std::uint8_t index, std::uint8_t value);
  void write_sequencer(std::uint8_t index, std::uint8_t value);

 private:
  struct Decoded {
    bool hit;
    std::uint32_t plane_offset;
    std::uint8_t plane_select;  // planes the access may touch, one bit each
  };
  Decoded decode(std::uint32_t offset) const;
  std::uint8_t alu(std::uint8_t data, std::uint8_t latch, std::uint8_t bit_mask) const;
  void write_planes(const Decoded& where, std::uint8_t value);
  std::uint8_t read_planes(const Decoded& where);
  std::uint8_t read_memory_general(std::uint32_t offset);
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
};

}  // namespace unchained::platform
