/*
 * Turns CPU port traffic into register state, and handles the CPU memory accesses that the
 * header's inline short paths decline. Sequencer and graphics controller writes end in
 * refresh_access, which condenses those registers into the flags and masks the short paths test,
 * so a register set directly needs the same call afterwards. On the general path, decode maps a
 * window offset to a plane offset and a set of planes, then read_planes or write_planes does the
 * transfer. The two are linked by the latches: a read fills them, and later writes may merge them
 * into what they store.
 */
#include "platform/vga/vga_adapter.h"

#include <cstring>

namespace unchained::platform {

namespace {
// For n = 0 the left shift is masked to 0 as well, so the value comes back unchanged. 81h rotated
// by 1 gives 40h | 80h = C0h.
std::uint8_t rotate_right(std::uint8_t v, unsigned n) {
  n &= 7;
  return static_cast<std::uint8_t>((v >> n) | (v << ((8 - n) & 7)));
}
}  // namespace

// With a zero bit mask, mode 0 writes would store only the latches, and with a zero map mask they
// would reach no plane. The refresh comes last because it derives its flags from these values.
VgaAdapter::VgaAdapter() {
  graphics[kGcBitMask] = 0xFF;
  graphics[kGcColorDontCare] = 0x0F;
  sequencer[kSeqMapMask] = 0x0F;
  refresh_access();
}

void VgaAdapter::refresh_access() {
  const std::uint8_t mode = graphics[kGcMode] & kGcWriteModeBits;
  // The data rotate register must be zero as a whole: it holds the ALU function as well as the
  // rotate count.
  plain_write_mode0_ =
      mode == 0 && graphics[kGcEnableSetReset] == 0 && graphics[kGcDataRotate] == 0 && graphics[kGcBitMask] == 0xFF;
  write_mode1_ = mode == 1;
  fast_write_ = plain_write_mode0_ || write_mode1_;
  read_compare_ = graphics[kGcMode] & kGcReadCompare;
  read_plane_ = graphics[kGcReadMap] & 0x03;
  fast_planar_ = ((graphics[kGcMisc] >> kGcMemoryMapShift) & 0x03) == 1 &&
                 (sequencer[kSeqMemoryMode] & (kSeqChain4 | kSeqSequential)) == kSeqSequential;
  // Widens each map mask bit to a whole byte, so a short path can merge four planes in one 32-bit
  // operation. Mask 05h gives the bytes FF 00 FF 00 in plane order.
  const std::uint8_t mask = sequencer[kSeqMapMask];
  map_mask_bytes_ = 0;
  for (unsigned p = 0; p < kPlanes; ++p)
    if ((mask >> p) & 1) map_mask_bytes_ |= plane_bytes(p);
  // Must stay after the lines above, as it reads the read_compare_ and plain_write_mode0_ they
  // set.
  refresh_text_access();
}

void VgaAdapter::refresh_text_access() {
  fast_text_ = ((graphics[kGcMisc] >> kGcMemoryMapShift) & 0x03) == 3 &&
               (sequencer[kSeqMemoryMode] & (kSeqChain4 | kSeqSequential)) == 0 && (graphics[kGcMode] & kGcOddEven) &&
               !read_compare_ && plain_write_mode0_;
  text_read_plane_ = graphics[kGcReadMap] & 0x02u;
}

void VgaAdapter::write_sequencer(std::uint8_t index, std::uint8_t value) {
  if (index >= sequencer.size()) return;
  sequencer[index] = value;
  refresh_access();
}

void VgaAdapter::latch_display_start() {
  // Later writes to either half leave the latched value alone until the next call, so a frame
  // never starts from a half-updated address. 01h and 40h give 0140h.
  latched_start_ = static_cast<std::uint16_t>((crtc[kCrtcStartHigh] << 8) | crtc[kCrtcStartLow]);
}

void VgaAdapter::write_graphics(std::uint8_t index, std::uint8_t value) {
  if (index >= graphics.size()) return;
  graphics[index] = value;
  refresh_access();
}

std::uint8_t VgaAdapter::read_port(std::uint16_t port, Tick now) {
  switch (port) {
    case vga_port::kAttributeRead: return attribute[attribute_index_ % attribute.size()];
    case vga_port::kAttributeIndexData: return attribute_index_;
    case vga_port::kMiscRead: return misc_output;
    case vga_port::kSequencerIndex: return sequencer_index_;
    case vga_port::kSequencerData: return sequencer_index_ < sequencer.size() ? sequencer[sequencer_index_] : 0xFF;
    case vga_port::kPelMask: return pel_mask;
    case vga_port::kDacReadIndex: return dac_read_component_ == 0 ? 0x00 : 0x03;  // DAC state: read or write mode
    case vga_port::kDacWriteIndex: return dac_write_index_;
    case vga_port::kDacData: {
      const std::uint8_t v = dac[dac_read_index_ * 3u + dac_read_component_];
      if (++dac_read_component_ == 3) {
        // After blue the index moves to the next entry, so a run of reads walks the palette. Being
        // 8 bits wide, it wraps from 255 to 0.
        dac_read_component_ = 0;
        ++dac_read_index_;
      }
      return v;
    }
    case vga_port::kGraphicsIndex: return graphics_index_;
    case vga_port::kGraphicsData: return graphics_index_ < graphics.size() ? graphics[graphics_index_] : 0xFF;
    case vga_port::kCrtcIndex: return crtc_index_;
    case vga_port::kCrtcData: return crtc_index_ < crtc.size() ? crtc[crtc_index_] : 0xFF;
    case vga_port::kInputStatus1:
      if (attribute_expects_data_) attribute_expects_data_ = false;  // reading status 1 resets the attribute flip-flop
      return input_status_at(now);
    default: return 0xFF;
  }
}

// DAC data does not come this way: write_port stores it before calling here.
void VgaAdapter::write_register_port(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case vga_port::kAttributeIndexData:
      if (attribute_expects_data_) {
        if ((attribute_index_ & kAcIndexBits) < attribute.size()) attribute[attribute_index_ & kAcIndexBits] = value;
      } else {
        attribute_index_ = value;
      }
      // The turn passes even when the index named no register and the data byte was dropped, which
      // keeps index and data writes in step.
      attribute_expects_data_ = !attribute_expects_data_;
      return;
    case vga_port::kMiscWrite: misc_output = value; return;
    case vga_port::kSequencerIndex: sequencer_index_ = value; return;
    case vga_port::kSequencerData: write_sequencer(sequencer_index_, value); return;
    case vga_port::kPelMask: pel_mask = value; return;
    case vga_port::kDacReadIndex:
      dac_read_index_ = value;
      dac_read_component_ = 0;
      return;
    case vga_port::kDacWriteIndex:
      dac_write_index_ = value;
      dac_write_component_ = 0;
      return;
    case vga_port::kGraphicsIndex: graphics_index_ = value; return;
    case vga_port::kGraphicsData: write_graphics(graphics_index_, value); return;
    case vga_port::kCrtcIndex: crtc_index_ = value; return;
    case vga_port::kCrtcData:
      if (crtc_index_ >= crtc.size()) return;
      // With the protect bit set, registers 00h-07h ignore writes (but for
      // the line compare bit of 07h).
      if ((crtc[kCrtcVerticalRetraceEnd] & kCrtcProtect) && crtc_index_ <= kCrtcLastProtected) {
        if (crtc_index_ == kCrtcOverflow) {
          crtc[kCrtcOverflow] = static_cast<std::uint8_t>((crtc[kCrtcOverflow] & ~kCrtcOverflowLineCompare) |
                                                          (value & kCrtcOverflowLineCompare));
        }
        return;
      }
      // No refresh is needed here, since the access flags depend only on sequencer and graphics
      // registers.
      crtc[crtc_index_] = value;
      return;
    default: return;
  }
}

// The window is checked first, then the addressing mode picks the planes. With map 3, offset
// 18001h becomes a = 1; in odd/even mode that is plane offset 0 with planes 1 and 3. The 16-bit
// masks fold the upper half of the 128 KiB window onto the lower.
VgaAdapter::Decoded VgaAdapter::decode(std::uint32_t offset) const {
  std::uint32_t base = 0;
  std::uint32_t size = 0x20000;
  switch ((graphics[kGcMisc] >> kGcMemoryMapShift) & 0x03) {
    case 1: size = 0x10000; break;
    case 2:
      base = 0x10000;
      size = kTextWindowBytes;
      break;
    case 3:
      base = kTextWindowBase;
      size = kTextWindowBytes;
      break;
    default: break;
  }
  if (offset < base || offset >= base + size) return {false, 0, 0};
  const std::uint32_t a = offset - base;
  if (sequencer[kSeqMemoryMode] & kSeqChain4) {  // the low two bits pick the plane
    // a = 5 gives plane offset 4 and plane 1.
    return {true, a & 0xFFFCu, static_cast<std::uint8_t>(1u << (a & 3))};
  }
  if ((sequencer[kSeqMemoryMode] & kSeqSequential) == 0) {  // odd/even: bit 0 picks plane 0/2 or 1/3
    return {true, (a & 0xFFFEu), static_cast<std::uint8_t>((a & 1) ? 0x0A : 0x05)};
  }
  return {true, a & 0xFFFFu, 0x0F};
}

// The function combines data with the latch, then the bit mask chooses, bit by bit, between that
// result and the untouched latch. Data FFh, latch 35h, XOR and mask 0Fh give CAh, then 0Ah | 30h =
// 3Ah.
std::uint8_t VgaAdapter::alu(std::uint8_t data, std::uint8_t latch, std::uint8_t bit_mask) const {
  std::uint8_t r = data;
  switch ((graphics[kGcDataRotate] >> 3) & 0x03) {
    case 1: r = data & latch; break;
    case 2: r = data | latch; break;
    case 3: r = data ^ latch; break;
    default: break;
  }
  return static_cast<std::uint8_t>((r & bit_mask) | (latch & ~bit_mask));
}

void VgaAdapter::write_planes(const Decoded& where, std::uint8_t value) {
  // A plane is written only if both the map mask and the address select it.
  const std::uint8_t enabled = sequencer[kSeqMapMask] & where.plane_select;
  const std::uint32_t o = where.plane_offset;
  const std::uint8_t mode = graphics[kGcMode] & kGcWriteModeBits;
  if (mode == 0 && plain_write_mode0_) {
    for (unsigned p = 0; p < kPlanes; ++p)
      if (enabled & (1u << p)) memory[o][p] = value;
    return;
  }
  const std::uint8_t rotated = rotate_right(value, graphics[kGcDataRotate] & 7);
  for (unsigned p = 0; p < kPlanes; ++p) {
    if (!(enabled & (1u << p))) continue;
    const std::uint8_t set_reset = (graphics[kGcSetReset] >> p) & 1 ? 0xFF : 0x00;
    std::uint8_t out = latches[p];
    switch (mode) {
      case 0: {
        const std::uint8_t data = (graphics[kGcEnableSetReset] >> p) & 1 ? set_reset : rotated;
        out = alu(data, latches[p], graphics[kGcBitMask]);
        break;
      }
      // The CPU's value is ignored: the last read's four bytes are copied, so a read must come
      // before each write of a copy.
      case 1: out = latches[p]; break;
      // Bit p of the value fills plane p's whole byte, making the value's low four bits a colour.
      case 2: out = alu((value >> p) & 1 ? 0xFF : 0x00, latches[p], graphics[kGcBitMask]); break;
      // Mode 3 takes its colour from set/reset, whatever the enable register says, and uses the
      // rotated value to narrow the bit mask.
      default: out = alu(set_reset, latches[p], static_cast<std::uint8_t>(rotated & graphics[kGcBitMask])); break;
    }
    memory[o][p] = out;
  }
}

std::uint8_t VgaAdapter::read_planes(const Decoded& where) {
  const std::uint32_t o = where.plane_offset;
  // Loads all four planes before any mode is considered, because later writes rely on the latches
  // even when the returned byte is discarded.
  latches = memory[o];
  if (graphics[kGcMode] & kGcReadCompare) {
    const std::uint8_t care = graphics[kGcColorDontCare];
    const std::uint8_t colour = graphics[kGcColorCompare];
    // A result bit stays 1 only where each compared plane matches its colour bit. With no plane
    // selected for comparison, the result is FFh.
    std::uint8_t result = 0xFF;
    for (unsigned p = 0; p < kPlanes; ++p) {
      if (!((care >> p) & 1)) continue;
      const std::uint8_t want = (colour >> p) & 1 ? 0xFF : 0x00;
      result &= static_cast<std::uint8_t>(~(latches[p] ^ want));
    }
    return result;
  }
  if (sequencer[kSeqMemoryMode] & kSeqChain4) {
    // the plane comes from the address
    for (unsigned p = 0; p < kPlanes; ++p)
      if (where.plane_select == (1u << p)) return latches[p];
  }
  if ((graphics[kGcMode] & kGcOddEven) && where.plane_select != 0x0F) {
    // The read map gives the pair and the address the plane within it: read map 2 at an odd
    // address reads plane 3.
    const unsigned plane = (graphics[kGcReadMap] & 0x02) | (where.plane_select == 0x0A ? 1u : 0u);
    return latches[plane];
  }
  return latches[graphics[kGcReadMap] & 0x03];
}

std::uint8_t VgaAdapter::read_memory_general(std::uint32_t offset) {
  const Decoded where = decode(offset);
  // A miss leaves the latches as they were.
  if (!where.hit) return 0xFF;
  return read_planes(where);
}

void VgaAdapter::write_memory_general(std::uint32_t offset, std::uint8_t value) {
  const Decoded where = decode(offset);
  if (!where.hit) return;
  write_planes(where, value);
}

}  // namespace unchained::platform
