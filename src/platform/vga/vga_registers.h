#pragma once
// The colour VGA's ports, register indices and the bits this PC gives a
// meaning to, each written once: the adapter, the video BIOS, the display,
// the intro and the tests all name registers from here.

#include <array>
#include <cstdint>
#include <string_view>

namespace unchained::platform {

// Video memory: four planes of 64 KiB, the CRTC's and the CPU's addresses
// counting bytes within a plane.
inline constexpr unsigned kPlanes = 4;
inline constexpr std::uint32_t kPlaneBytes = 0x10000;
// The CPU's window at B8000h in text modes (graphics controller 06h map 3),
// counted from A0000h.
inline constexpr std::uint32_t kTextWindowBase = 0x18000;
inline constexpr std::uint16_t kTextWindowBytes = 0x8000;

// I/O ports of the colour VGA.
namespace vga_port {
inline constexpr std::uint16_t kFirst = 0x3C0;  // the range the adapter decodes
inline constexpr std::uint16_t kLast = 0x3DF;
inline constexpr std::uint16_t kAttributeIndexData = 0x3C0;  // index and data by turns (a flip-flop)
inline constexpr std::uint16_t kAttributeRead = 0x3C1;
inline constexpr std::uint16_t kMiscWrite = 0x3C2;
inline constexpr std::uint16_t kSequencerIndex = 0x3C4;
inline constexpr std::uint16_t kSequencerData = 0x3C5;
inline constexpr std::uint16_t kPelMask = 0x3C6;
inline constexpr std::uint16_t kDacReadIndex = 0x3C7;  // written: read index; read: DAC state
inline constexpr std::uint16_t kDacWriteIndex = 0x3C8;
inline constexpr std::uint16_t kDacData = 0x3C9;  // three 6-bit components an entry, R, G, B
inline constexpr std::uint16_t kMiscRead = 0x3CC;
inline constexpr std::uint16_t kGraphicsIndex = 0x3CE;
inline constexpr std::uint16_t kGraphicsData = 0x3CF;
inline constexpr std::uint16_t kCrtcIndex = 0x3D4;
inline constexpr std::uint16_t kCrtcData = 0x3D5;
inline constexpr std::uint16_t kInputStatus1 = 0x3DA;  // reading it also sets the attribute flip-flop to index
}  // namespace vga_port

// Input status 1 (3DAh).
inline constexpr std::uint8_t kStatusDisplayDisabled = 0x01;  // horizontal or vertical blanking
inline constexpr std::uint8_t kStatusVerticalRetrace = 0x08;

// Miscellaneous output (3C2h written, 3CCh read), as the BIOS sets it.
inline constexpr std::uint8_t kMiscMode03 = 0x67;  // colour I/O at 3Dxh, 28 MHz clock, 400 lines
inline constexpr std::uint8_t kMiscMode13 = 0x63;  // the same with the 25 MHz clock

// Sequencer (3C4h/3C5h).
inline constexpr std::uint8_t kSequencerRegisters = 5;
inline constexpr std::uint8_t kSeqReset = 0x00;
inline constexpr std::uint8_t kSeqClockingMode = 0x01;
inline constexpr std::uint8_t kSeqMapMask = 0x02;  // planes a CPU write reaches, one bit each
inline constexpr std::uint8_t kSeqCharacterMapSelect = 0x03;
inline constexpr std::uint8_t kSeqMemoryMode = 0x04;
inline constexpr std::uint8_t kSeqEightDotCells = 0x01;   // 01h bit 0: 8-dot character clocks, else 9
inline constexpr std::uint8_t kSeqExtendedMemory = 0x02;  // 04h bit 1: all 256 KiB there
inline constexpr std::uint8_t kSeqSequential = 0x04;      // 04h bit 2: odd/even addressing off
inline constexpr std::uint8_t kSeqChain4 = 0x08;          // 04h bit 3: the address's low two bits pick the plane

// The character generator: text modes draw each glyph from plane 2, which
// holds eight character maps of 256 glyphs, kGlyphSlotBytes bytes (one per
// row scan counter value) a glyph, bit 7 the leftmost dot. The character map
// select register (sequencer 03h) names two of them: map A for characters
// whose attribute has bit 3 set, map B for the others.
inline constexpr unsigned kCharacterGeneratorPlane = 2;
inline constexpr unsigned kGlyphSlotBytes = 32;
inline constexpr std::uint32_t kCharacterMapBytes = 256 * kGlyphSlotBytes;
inline constexpr std::uint8_t kAttributeSelectsMapA = 0x08;
// Map A is select bits 5, 3-2; map B bits 4, 1-0.
constexpr unsigned character_map_a(std::uint8_t select) { return ((select >> 2) & 0x03u) | ((select >> 3) & 0x04u); }
constexpr unsigned character_map_b(std::uint8_t select) { return (select & 0x03u) | ((select >> 2) & 0x04u); }
// Maps 0-3 start at 16 KiB steps, 4-7 8 KiB above them.
constexpr std::uint32_t character_map_offset(unsigned map) {
  return (map & 0x03u) * 0x4000u + ((map >> 2) & 1u) * 0x2000u;
}

// CRT controller (3D4h/3D5h).
inline constexpr std::uint8_t kCrtcRegisters = 25;
inline constexpr std::uint8_t kCrtcHorizontalTotal = 0x00;
inline constexpr std::uint8_t kCrtcHorizontalDisplayEnd = 0x01;
inline constexpr std::uint8_t kCrtcHorizontalBlankStart = 0x02;
inline constexpr std::uint8_t kCrtcHorizontalBlankEnd = 0x03;
inline constexpr std::uint8_t kCrtcHorizontalRetraceStart = 0x04;
inline constexpr std::uint8_t kCrtcHorizontalRetraceEnd = 0x05;
inline constexpr std::uint8_t kCrtcVerticalTotal = 0x06;
inline constexpr std::uint8_t kCrtcOverflow = 0x07;
inline constexpr std::uint8_t kCrtcPresetRowScan = 0x08;  // bits 0-4: the scan line the top row starts at
inline constexpr std::uint8_t kCrtcMaxScanLine = 0x09;    // bits 0-4: scan lines a row, minus one
inline constexpr std::uint8_t kCrtcCursorStart = 0x0A;
inline constexpr std::uint8_t kCrtcCursorEnd = 0x0B;
inline constexpr std::uint8_t kCrtcStartHigh = 0x0C;  // display start address, taken at vertical retrace
inline constexpr std::uint8_t kCrtcStartLow = 0x0D;
inline constexpr std::uint8_t kCrtcCursorHigh = 0x0E;  // cursor location, counted as the start address is
inline constexpr std::uint8_t kCrtcCursorLow = 0x0F;
inline constexpr std::uint8_t kCrtcVerticalRetraceStart = 0x10;
inline constexpr std::uint8_t kCrtcVerticalRetraceEnd = 0x11;
inline constexpr std::uint8_t kCrtcVerticalDisplayEnd = 0x12;
inline constexpr std::uint8_t kCrtcOffset = 0x13;  // a row's advance in memory, in words
inline constexpr std::uint8_t kCrtcUnderline = 0x14;
inline constexpr std::uint8_t kCrtcVerticalBlankStart = 0x15;
inline constexpr std::uint8_t kCrtcVerticalBlankEnd = 0x16;
inline constexpr std::uint8_t kCrtcModeControl = 0x17;
inline constexpr std::uint8_t kCrtcLineCompare = 0x18;
inline constexpr std::uint8_t kCrtcLastProtected = 0x07;        // 00h-07h ignore writes while protected
inline constexpr std::uint8_t kCrtcRowScanBits = 0x1F;          // 08h-0Bh bits 0-4: a row scan counter value
inline constexpr std::uint8_t kCrtcOverflowLineCompare = 0x10;  // 07h bit 4: line compare bit 8, never protected
inline constexpr std::uint8_t kCrtcScanDoubling = 0x80;         // 09h bit 7: each scan line shown twice
inline constexpr std::uint8_t kCrtcCursorOff = 0x20;            // 0Ah bit 5
inline constexpr std::uint8_t kCrtcProtect = 0x80;              // 11h bit 7
inline constexpr std::uint8_t kCrtcDoubleWord = 0x40;           // 14h bit 6: double-word addressing
inline constexpr std::uint8_t kCrtcAddressWrap = 0x20;          // 17h bit 5: word mode takes bit 0 from bit 15, not 13
inline constexpr std::uint8_t kCrtcByteMode = 0x40;             // 17h bit 6: byte addressing, else word
// The scan lines of a row as the maximum scan line register (09h) sets
// them: the row scan counter's values, and each shown once or, with scan
// doubling, twice.
constexpr unsigned row_scan_lines(std::uint8_t max_scan_line) { return (max_scan_line & kCrtcRowScanBits) + 1u; }
constexpr unsigned scan_line_repeat(std::uint8_t max_scan_line) {
  return (max_scan_line & kCrtcScanDoubling) ? 2u : 1u;
}

// Graphics controller (3CEh/3CFh).
inline constexpr std::uint8_t kGraphicsRegisters = 9;
inline constexpr std::uint8_t kGcSetReset = 0x00;
inline constexpr std::uint8_t kGcEnableSetReset = 0x01;
inline constexpr std::uint8_t kGcColorCompare = 0x02;
inline constexpr std::uint8_t kGcDataRotate = 0x03;  // bits 0-2 rotate count, bits 3-4 the ALU function
inline constexpr std::uint8_t kGcReadMap = 0x04;     // bits 0-1: the plane read mode 0 returns
inline constexpr std::uint8_t kGcMode = 0x05;
inline constexpr std::uint8_t kGcMisc = 0x06;
inline constexpr std::uint8_t kGcColorDontCare = 0x07;
inline constexpr std::uint8_t kGcBitMask = 0x08;
inline constexpr std::uint8_t kGcWriteModeBits = 0x03;  // 05h bits 0-1: write mode 0-3
inline constexpr std::uint8_t kGcReadCompare = 0x08;    // 05h bit 3: read mode 1, colour compare
inline constexpr std::uint8_t kGcOddEven = 0x10;        // 05h bit 4: odd/even reads
inline constexpr std::uint8_t kGcShift256 = 0x40;       // 05h bit 6: 256-colour shift
inline constexpr std::uint8_t kGcGraphicsMode = 0x01;   // 06h bit 0: graphics, else text
inline constexpr unsigned kGcMemoryMapShift = 2;        // 06h bits 2-3: the CPU window (0 A0000h+128K,
                                                        // 1 A0000h+64K, 2 B0000h+32K, 3 B8000h+32K)

// Attribute controller (3C0h, read at 3C1h).
inline constexpr std::uint8_t kAttributeRegisters = 21;
inline constexpr std::uint8_t kAcPalette0 = 0x00;  // 00h-0Fh: the 16 palette registers
inline constexpr std::uint8_t kAcModeControl = 0x10;
inline constexpr std::uint8_t kAcOverscan = 0x11;
inline constexpr std::uint8_t kAcColorPlaneEnable = 0x12;
inline constexpr std::uint8_t kAcHorizontalPanning = 0x13;
inline constexpr std::uint8_t kAcColorSelect = 0x14;
inline constexpr std::uint8_t kAcIndexBits = 0x1F;            // index port bits 0-4
inline constexpr std::uint8_t kAcPaletteSource = 0x20;        // index port bit 5: the screen shows (palette locked)
inline constexpr std::uint8_t kAcLineGraphics = 0x04;         // 10h bit 2: C0h-DFh repeat their eighth dot
inline constexpr std::uint8_t kAcBlink = 0x08;                // 10h bit 3: attribute bit 7 blinks, not intensity
inline constexpr std::uint8_t kAcPaletteBits54Select = 0x80;  // 10h bit 7: colour select gives bits 4-5

// The registers' names as IBM's VGA reference names them, by index: the
// inspector's register table takes them from here.
// clang-format off
inline constexpr std::array<std::string_view, kSequencerRegisters> kSequencerRegisterNames = {
    "Reset", "Clocking Mode", "Map Mask", "Character Map Select", "Memory Mode"};
inline constexpr std::array<std::string_view, kCrtcRegisters> kCrtcRegisterNames = {
    "Horizontal Total", "Horizontal Display End", "Start Horizontal Blanking", "End Horizontal Blanking",
    "Start Horizontal Retrace", "End Horizontal Retrace", "Vertical Total", "Overflow",
    "Preset Row Scan", "Maximum Scan Line", "Cursor Start", "Cursor End",
    "Start Address High", "Start Address Low", "Cursor Location High", "Cursor Location Low",
    "Vertical Retrace Start", "Vertical Retrace End", "Vertical Display End", "Offset",
    "Underline Location", "Start Vertical Blanking", "End Vertical Blanking", "Mode Control",
    "Line Compare"};
inline constexpr std::array<std::string_view, kGraphicsRegisters> kGraphicsRegisterNames = {
    "Set/Reset", "Enable Set/Reset", "Color Compare", "Data Rotate", "Read Map Select",
    "Graphics Mode", "Miscellaneous", "Color Don't Care", "Bit Mask"};
inline constexpr std::array<std::string_view, kAttributeRegisters> kAttributeRegisterNames = {
    "Palette 0", "Palette 1", "Palette 2", "Palette 3", "Palette 4", "Palette 5", "Palette 6", "Palette 7",
    "Palette 8", "Palette 9", "Palette A", "Palette B", "Palette C", "Palette D", "Palette E", "Palette F",
    "Mode Control", "Overscan Color", "Color Plane Enable", "Horizontal Pel Panning", "Color Select"};
// clang-format on
static_assert(kCrtcRegisterNames[kCrtcMaxScanLine] == "Maximum Scan Line" &&
                  kCrtcRegisterNames[kCrtcLineCompare] == "Line Compare",
              "the names follow the indices");
static_assert(kGraphicsRegisterNames[kGcBitMask] == "Bit Mask" &&
                  kAttributeRegisterNames[kAcColorSelect] == "Color Select",
              "the names follow the indices");

// The DAC: 256 entries of three 6-bit components.
inline constexpr unsigned kDacEntries = 256;
inline constexpr unsigned kDacBytes = 3 * kDacEntries;

}  // namespace unchained::platform
