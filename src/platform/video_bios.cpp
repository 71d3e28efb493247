#include "platform/video_bios.h"

#include <algorithm>
#include <array>

#include "platform/bios_data_area.h"
#include "platform/video_rom.h"

namespace unchained::platform {

namespace {

struct ModeRegisters {
  std::uint8_t misc;
  std::array<std::uint8_t, kSequencerRegisters> sequencer;
  std::array<std::uint8_t, kCrtcRegisters> crtc;
  std::array<std::uint8_t, kGraphicsRegisters> graphics;
  std::array<std::uint8_t, kAttributeRegisters> attribute;
};

// The standard VGA register tables for the two modes this PC's BIOS sets.
constexpr ModeRegisters kMode03 = {
    kMiscMode03,
    {0x03, 0x00, 0x03, 0x00, 0x02},
    {0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
     0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x00, 0xFF},
    {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A,
     0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x0C, 0x00, 0x0F, 0x08, 0x00},
};

constexpr ModeRegisters kMode13 = {
    kMiscMode13,
    {0x03, 0x01, 0x0F, 0x00, 0x0E},
    {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x41, 0x00, 0x00, 0x00,
     0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x40, 0x96, 0xB9, 0xA3, 0xFF},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x05, 0x0F, 0xFF},
    {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
     0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x41, 0x00, 0x0F, 0x00, 0x00},
};

// The EGA's 64 colours: bits 0-2 give two thirds of blue, green, red and
// bits 3-5 the remaining third.
std::array<std::uint8_t, 3> ega_colour(unsigned i) {
  auto level = [i](unsigned strong, unsigned weak) {
    return static_cast<std::uint8_t>(42 * ((i >> strong) & 1) + 21 * ((i >> weak) & 1));
  };
  return {level(2, 5), level(1, 4), level(0, 3)};
}

void set_entry(VgaAdapter& vga, unsigned index, std::array<std::uint8_t, 3> rgb) {
  std::copy(rgb.begin(), rgb.end(), vga.dac.begin() + index * 3);
}

void load_text_palette(VgaAdapter& vga) {
  for (unsigned i = 0; i < kDacEntries; ++i) set_entry(vga, i, ega_colour(i % 64));
}

// The VGA's default 256-colour palette: the 16 CGA colours, 16 greys, then
// nine rings of 24 hues (three intensities by three saturations), and black.
void load_graphics_palette(VgaAdapter& vga) {
  for (unsigned i = 0; i < 16; ++i) set_entry(vga, i, ega_colour(kMode03.attribute[i]));
  constexpr std::array<std::uint8_t, 16> kGreys = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  for (unsigned i = 0; i < 16; ++i) set_entry(vga, 16 + i, {kGreys[i], kGreys[i], kGreys[i]});
  constexpr std::array<std::array<std::uint8_t, 5>, 9> kRings = {{
      {0, 16, 31, 47, 63},
      {31, 39, 47, 55, 63},
      {45, 49, 54, 58, 63},
      {0, 7, 14, 21, 28},
      {14, 17, 21, 24, 28},
      {20, 22, 24, 26, 28},
      {0, 4, 8, 12, 16},
      {8, 10, 12, 14, 16},
      {11, 12, 13, 15, 16},
  }};
  unsigned index = 32;
  for (const auto& v : kRings) {
    const std::uint8_t lo = v[0];
    const std::uint8_t hi = v[4];
    for (unsigned k = 0; k < 24; ++k) {
      const unsigned side = k / 4;
      const std::uint8_t up = v[k % 4];        // rising: lo, v1, v2, v3
      const std::uint8_t down = v[4 - k % 4];  // falling: hi, v3, v2, v1
      std::array<std::uint8_t, 3> rgb{};
      switch (side) {
        case 0: rgb = {up, lo, hi}; break;
        case 1: rgb = {hi, lo, down}; break;
        case 2: rgb = {hi, up, lo}; break;
        case 3: rgb = {down, hi, lo}; break;
        case 4: rgb = {lo, hi, up}; break;
        default: rgb = {lo, down, hi}; break;
      }
      set_entry(vga, index++, rgb);
    }
  }
  for (; index < kDacEntries; ++index) set_entry(vga, index, {0, 0, 0});
}

void program_registers(VgaAdapter& vga, const ModeRegisters& r) {
  vga.misc_output = r.misc;
  vga.sequencer = r.sequencer;
  vga.crtc = r.crtc;
  for (std::uint8_t i = 0; i < r.graphics.size(); ++i) vga.write_graphics(i, r.graphics[i]);
  vga.attribute = r.attribute;
  vga.pel_mask = 0xFF;
  vga.refresh_access();
}

// Copies a ROM font into character map `map` of plane 2, as the BIOS's
// font loader does: the sequencer and graphics controller opened to plane 2
// alone at A0000h, the glyphs written a slot of 32 bytes each (the lines
// past the font's cleared), the text mode's access put back.
void load_rom_font(VgaAdapter& vga, const VideoRomFont& font, unsigned map) {
  const std::uint8_t map_mask = vga.sequencer[kSeqMapMask];
  const std::uint8_t memory_mode = vga.sequencer[kSeqMemoryMode];
  const std::uint8_t read_map = vga.graphics[kGcReadMap];
  const std::uint8_t graphics_mode = vga.graphics[kGcMode];
  const std::uint8_t misc = vga.graphics[kGcMisc];
  vga.write_sequencer(kSeqMapMask, std::uint8_t{1u << kCharacterGeneratorPlane});
  vga.write_sequencer(kSeqMemoryMode, kSeqExtendedMemory | kSeqSequential);
  vga.write_graphics(kGcReadMap, std::uint8_t{kCharacterGeneratorPlane});
  vga.write_graphics(kGcMode, 0x00);
  vga.write_graphics(kGcMisc, std::uint8_t{1u << kGcMemoryMapShift});  // A0000h, 64 KiB, text
  const std::uint32_t base = character_map_offset(map);
  for (unsigned c = 0; c < 256; ++c) {
    for (unsigned line = 0; line < kGlyphSlotBytes; ++line) {
      const std::uint8_t bits = line < font.lines ? font.glyphs[font.lines * c + line] : 0;
      vga.write_memory(base + kGlyphSlotBytes * c + line, bits);
    }
  }
  vga.write_sequencer(kSeqMapMask, map_mask);
  vga.write_sequencer(kSeqMemoryMode, memory_mode);
  vga.write_graphics(kGcReadMap, read_map);
  vga.write_graphics(kGcMode, graphics_mode);
  vga.write_graphics(kGcMisc, misc);
}

void set_text_mode(SoftwarePc& machine) {
  VgaAdapter& vga = machine.vga();
  program_registers(vga, kMode03);
  vga.memory.fill({});
  // The whole 32 KiB text window: spaces, light grey on black.
  for (std::uint32_t o = 0; o < kTextWindowBytes; ++o) vga.memory[o] = {0x20, 0x07, 0x00, 0x00};
  load_rom_font(vga, video_rom_font(16), 0);  // 400 lines of 16-line rows
  load_text_palette(vga);
  machine.write_low_word(bda::kColumns, 80);
  machine.write_low_word(bda::kRegenBytes, 4096);
  machine.write_low(bda::kRowsMinusOne, 24);
  machine.write_low_word(bda::kCharacterHeight, 16);
  machine.write_low_word(bda::kCursorShape, 0x0D0E);
  machine.write_low(bda::kModeControl, 0x29);
}

void set_graphics_mode(SoftwarePc& machine) {
  VgaAdapter& vga = machine.vga();
  program_registers(vga, kMode13);
  vga.memory.fill({});
  load_graphics_palette(vga);
  machine.write_low_word(bda::kColumns, 40);
  machine.write_low_word(bda::kRegenBytes, 0xFA00);
  machine.write_low(bda::kRowsMinusOne, 24);
  machine.write_low_word(bda::kCharacterHeight, 8);
  machine.write_low(bda::kModeControl, 0x09);
}

}  // namespace

void bios_set_mode(SoftwarePc& machine, std::uint8_t mode) {
  const std::uint8_t number = mode & 0x7F;
  if (number == 0x13) {
    set_graphics_mode(machine);
  } else if (number == 0x03) {
    set_text_mode(machine);
  } else {
    return;  // this BIOS knows no other mode; a real one would leave it be too
  }
  machine.write_low(bda::kVideoMode, number);
  machine.write_low_word(bda::kPageStart, 0);
  for (unsigned page = 0; page < 8; ++page) machine.write_low_word(bda::kCursorPositions + 2 * page, 0);
  machine.write_low(bda::kActivePage, 0);
  machine.write_low_word(bda::kCrtcBase, vga_port::kCrtcIndex);
  machine.write_low(bda::kVideoFlags, 0x11);
}

void bios_set_text_rows(SoftwarePc& machine, unsigned rows) {
  unsigned cell_height = 0;
  switch (rows) {
    case 25: cell_height = 16; break;
    case 28: cell_height = 14; break;
    case 43:  // the 8x8 font, as on an EGA's 350 lines
    case 50: cell_height = 8; break;
    default: return;
  }
  VgaAdapter& vga = machine.vga();
  load_rom_font(vga, video_rom_font(cell_height), 0);
  vga.crtc[kCrtcMaxScanLine] =
      static_cast<std::uint8_t>((vga.crtc[kCrtcMaxScanLine] & ~kCrtcRowScanBits) | (cell_height - 1));
  // The underline cursor, two lines from the bottom.
  vga.crtc[kCrtcCursorStart] = static_cast<std::uint8_t>(cell_height - 3);
  vga.crtc[kCrtcCursorEnd] = static_cast<std::uint8_t>(cell_height - 2);
  machine.write_low(bda::kRowsMinusOne, static_cast<std::uint8_t>(rows - 1));
  machine.write_low_word(bda::kCharacterHeight, static_cast<std::uint16_t>(cell_height));
  machine.write_low_word(bda::kRegenBytes, static_cast<std::uint16_t>(rows == 25 ? 4096 : rows * 160));
  machine.write_low_word(bda::kCursorShape,
                         static_cast<std::uint16_t>((vga.crtc[kCrtcCursorStart] << 8) | vga.crtc[kCrtcCursorEnd]));
}

ModeInfo bios_get_mode(const SoftwarePc& machine) {
  return {machine.read_low(bda::kColumns), machine.read_low(bda::kVideoMode)};
}

DisplayCombination bios_display_combination(const SoftwarePc& machine) {
  return {0x1A, machine.config().adapter == AdapterKind::vga ? kDisplayVgaColour : kDisplayEgaColour};
}

}  // namespace unchained::platform
