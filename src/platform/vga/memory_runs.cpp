// The CPU's string instructions over the A0000h window (REP MOVSB into it
// from the program's memory, and within it): the same bytes in the same
// order as one read_memory or write_memory each, with the map mask, the
// write mode and the latches taken once for the run when the window is
// the unchained 256-colour layout's.

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/vga/vga_adapter.h"

namespace unchained::platform {

namespace {
std::uint32_t word_at(const std::array<std::uint8_t, kPlanes>& planes) {
  std::uint32_t word;
  std::memcpy(&word, planes.data(), 4);
  return word;
}
void set_word(std::array<std::uint8_t, kPlanes>& planes, std::uint32_t word) { std::memcpy(planes.data(), &word, 4); }
}  // namespace

bool VgaAdapter::run_is_plain(std::uint32_t offset, std::size_t count) const {
  return fast_planar_ && fast_write_ && offset + count <= kPlaneBytes;
}

void VgaAdapter::write_memory_run(std::uint32_t offset, std::span<const std::uint8_t> bytes) {
  if (!run_is_plain(offset, bytes.size())) {
    for (const std::uint8_t value : bytes) write_memory(offset++, value);
    return;
  }
  const std::uint32_t mask = map_mask_bytes_;
  if (write_mode1_) {  // the latches, whatever is written
    const std::uint32_t data = word_at(latches) & mask;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      auto& cell = memory[offset + i];
      set_word(cell, (word_at(cell) & ~mask) | data);
    }
    return;
  }
  const unsigned planes = sequencer[kSeqMapMask] & 0x0Fu;
  if (planes != 0 && (planes & (planes - 1)) == 0) {  // one plane, as the scroller writes: nothing to merge
    const auto p = static_cast<unsigned>(std::countr_zero(planes));
    for (std::size_t i = 0; i < bytes.size(); ++i) memory[offset + i][p] = bytes[i];
    return;
  }
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto& cell = memory[offset + i];
    set_word(cell, (word_at(cell) & ~mask) | (bytes[i] * 0x01010101u & mask));
  }
}

void VgaAdapter::copy_memory_run(std::uint32_t from, std::uint32_t to, std::size_t count) {
  if (count == 0) return;
  if (!run_is_plain(from, count) || !run_is_plain(to, count) || read_compare_) {
    for (std::size_t i = 0; i < count; ++i)
      write_memory(static_cast<std::uint32_t>(to + i), read_memory(static_cast<std::uint32_t>(from + i)));
    return;
  }
  const std::uint32_t mask = map_mask_bytes_;
  if (write_mode1_ && mask == 0xFFFFFFFFu && (from + count <= to || to + count <= from)) {
    // The reflection's copy: whole offsets, source and target apart.
    std::memcpy(memory[to].data(), memory[from].data(), count * kPlanes);
    latches = memory[from + count - 1];
    return;
  }
  // Byte after byte, forward, so that a run over bytes it has just written
  // reads what it wrote, as the instruction does.
  std::uint32_t latched = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const auto& source = memory[from + i];
    latched = word_at(source);
    const std::uint32_t data = write_mode1_ ? latched : source[read_plane_] * 0x01010101u;
    auto& cell = memory[to + i];
    set_word(cell, (word_at(cell) & ~mask) | (data & mask));
  }
  set_word(latches, latched);
}

void VgaAdapter::write_port_run(std::uint16_t port, std::span<const std::uint8_t> bytes) {
  if (port != vga_port::kDacData) {
    for (const std::uint8_t value : bytes) write_port(port, value);
    return;
  }
  // The palette load: the write index moves on every third byte and wraps
  // after entry 255.
  unsigned slot = dac_write_slot();
  while (!bytes.empty()) {
    const std::size_t n = std::min<std::size_t>(bytes.size(), kDacBytes - slot);
    for (std::size_t i = 0; i < n; ++i) dac[slot + i] = bytes[i] & 0x3F;
    slot = static_cast<unsigned>((slot + n) % kDacBytes);
    bytes = bytes.subspan(n);
  }
  dac_write_index_ = static_cast<std::uint8_t>(slot / 3);
  dac_write_component_ = static_cast<std::uint8_t>(slot % 3);
}

}  // namespace unchained::platform
