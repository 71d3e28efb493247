/*
 * Turns a copy of the adapter's register files into table rows of readable text. RegisterFiles::of
 * takes the copy, and everything after it works on that copy alone. register_rows walks the four
 * files in order and asks for each register's value, name and meaning. register_meaning checks the
 * index and passes it to the decoder for that file. The decoders receive all the files, because
 * some CRTC values are spread over several registers.
 */
#include "platform/vga/register_view.h"

#include "platform/number_text.h"
#include "platform/vga/vga_adapter.h"

namespace unchained::platform {

namespace {

// Four plane bits as the planes they name, a dash for each left out: "0-23".
std::string planes(std::uint8_t bits) {
  // Only the low four bits name planes, so F0h also gives "none" rather than four dashes.
  if ((bits & 0x0F) == 0) return "none";
  // Each plane keeps its own position in the text, so 0Dh gives "0-23" and rows line up when
  // compared.
  std::string named = "----";
  for (unsigned p = 0; p < kPlanes; ++p)
    if ((bits >> p) & 1) named[p] = static_cast<char>('0' + p);
  return named;
}

// The result is 0 or 1, so callers can shift it into place as a higher bit of a count.
unsigned bit(std::uint8_t value, unsigned n) { return (value >> n) & 1u; }

std::string sequencer_meaning(const RegisterFiles& f, std::uint8_t index) {
  const std::uint8_t v = f.sequencer[index];
  switch (index) {
    // Both low bits must be set to run; 01h or 02h alone still reads as held.
    case kSeqReset: return (v & 0x03) == 0x03 ? "running" : "held in reset";
    case kSeqClockingMode:
      // The first piece is made a std::string so that + joins text; two bare literals could not be
      // added.
      return std::string(v & kSeqEightDotCells ? "8-dot cells" : "9-dot cells") + (bit(v, 3) ? ", dot clock / 2" : "") +
             (bit(v, 5) ? ", screen off" : "");
    case kSeqMapMask: return "writes planes " + planes(v);
    case kSeqCharacterMapSelect:
      return joined({"map A ", decimal(character_map_a(v)), ", map B ", decimal(character_map_b(v))});
    case kSeqMemoryMode: {
      // Chain 4 is tested first, so it is the word shown whatever the sequential bit says.
      const char* addressing = v & kSeqChain4 ? "chain 4" : (v & kSeqSequential ? "unchained" : "odd/even");
      return std::string(addressing) + (v & kSeqExtendedMemory ? ", 256 KiB" : ", 64 KiB");
    }
    default: return "";
  }
}

std::string graphics_meaning(const RegisterFiles& f, std::uint8_t index) {
  static constexpr std::array<const char*, 4> kAlu = {"replace", "AND", "OR", "XOR"};
  // Indexed by a two-bit field, and the mask at the lookup keeps it within the four entries.
  static constexpr std::array<const char*, 4> kWindow = {"A0000h 128K", "A0000h 64K", "B0000h 32K", "B8000h 32K"};
  const std::uint8_t v = f.graphics[index];
  switch (index) {
    case kGcSetReset: return "planes " + planes(v);
    case kGcEnableSetReset: return v & 0x0F ? "planes " + planes(v) : "off";
    case kGcColorCompare: return joined({"colour ", hex(v & 0x0Fu), "h"});
    // Two fields share the byte: 1Ah has 2 in bits 0-2 and 3 in bits 3-4, giving "rotate 2, XOR".
    case kGcDataRotate: return joined({"rotate ", decimal(v & 0x07u), ", ", kAlu[(v >> 3) & 0x03]});
    case kGcReadMap: return joined({"reads plane ", decimal(v & 0x03u)});
    case kGcMode:
      return joined({"write mode ", decimal(v & kGcWriteModeBits), v & kGcReadCompare ? ", compare" : "",
                     v & kGcOddEven ? ", odd/even" : "", v & kGcShift256 ? ", 256-colour" : ""});
    case kGcMisc:
      return std::string(v & kGcGraphicsMode ? "graphics" : "text") + ", " + kWindow[(v >> kGcMemoryMapShift) & 0x03];
    case kGcColorDontCare: return "planes " + planes(v);
    case kGcBitMask: return v == 0xFF ? "all bits" : joined({"bits ", hex(v, 2), "h"});
    default: return "";
  }
}

std::string crtc_meaning(const RegisterFiles& f, std::uint8_t index) {
  const auto& c = f.crtc;
  const std::uint8_t v = c[index];
  const std::uint8_t overflow = c[kCrtcOverflow];
  // A vertical count: eight bits here, bit 8 and bit 9 elsewhere.
  const auto vertical = [v](unsigned bit8, unsigned bit9) { return v | (bit8 << 8) | (bit9 << 9); };
  switch (index) {
    // The register holds the total less five: 5Fh is 95, so 100 cells.
    case kCrtcHorizontalTotal: return joined({decimal(v + 5u), " cells a line"});
    case kCrtcHorizontalDisplayEnd: return joined({decimal(v + 1u), " cells shown"});
    case kCrtcHorizontalBlankStart: return joined({"blank from cell ", decimal(v)});
    case kCrtcHorizontalBlankEnd:
      // The sixth bit of the end value sits in bit 7 of the retrace end register. With 82h here
      // and 85h there, 2 and 32 make 34.
      return joined({"blank ends at ", decimal((v & 0x1Fu) | (bit(c[kCrtcHorizontalRetraceEnd], 7) << 5))});
    case kCrtcHorizontalRetraceStart: return joined({"retrace from cell ", decimal(v)});
    case kCrtcHorizontalRetraceEnd: return joined({"retrace ends at ", decimal(v & 0x1Fu)});
    case kCrtcVerticalTotal:
      // The count is stored less two: BFh with overflow bit 0 set and bit 5 clear is 447, so 449
      // lines.
      return joined({decimal(vertical(bit(overflow, 0), bit(overflow, 5)) + 2), " lines a frame"});
    case kCrtcOverflow: return "high bits of 06h-18h";
    case kCrtcPresetRowScan: return joined({"rows start at line ", decimal(v & kCrtcRowScanBits)});
    case kCrtcMaxScanLine:
      return joined({decimal(row_scan_lines(v)), " lines a row", v & kCrtcScanDoubling ? ", doubled" : ""});
    case kCrtcCursorStart:
      return v & kCrtcCursorOff ? "cursor off" : joined({"cursor from line ", decimal(v & kCrtcRowScanBits)});
    case kCrtcCursorEnd: return joined({"cursor to line ", decimal(v & kCrtcRowScanBits)});
    case kCrtcStartHigh:
    // Both halves show the whole address, so either row can be read alone: 3Eh and 80h give 3E80h.
    case kCrtcStartLow: return joined({"start ", hex((c[kCrtcStartHigh] << 8) | c[kCrtcStartLow], 4), "h"});
    case kCrtcCursorHigh:
    case kCrtcCursorLow: return joined({"cursor at ", hex((c[kCrtcCursorHigh] << 8) | c[kCrtcCursorLow], 4), "h"});
    case kCrtcVerticalRetraceStart:
      return joined({"retrace at line ", decimal(vertical(bit(overflow, 2), bit(overflow, 7)))});
    case kCrtcVerticalRetraceEnd:
      return joined({"ends at ", decimal(v & 0x0Fu), v & kCrtcProtect ? ", 00h-07h locked" : ""});
    case kCrtcVerticalDisplayEnd:
      // The last line is stored, hence the one added: 8Fh with overflow bit 1 set and bit 6 clear
      // is 399, so 400 lines.
      return joined({decimal(vertical(bit(overflow, 1), bit(overflow, 6)) + 1), " lines shown"});
    case kCrtcOffset: return joined({"rows ", decimal(2u * v), " addresses apart"});
    case kCrtcUnderline: return joined({v & kCrtcDoubleWord ? "double-word, " : "", "underline ", decimal(v & 0x1Fu)});
    case kCrtcVerticalBlankStart:
      // Bit 9 comes from the maximum scan line register here, not from overflow, which supplies
      // bit 8 only.
      return joined({"blank from line ", decimal(vertical(bit(overflow, 3), bit(c[kCrtcMaxScanLine], 5)))});
    case kCrtcVerticalBlankEnd: return joined({"blank ends at ", decimal(v)});
    case kCrtcModeControl:
      // Byte mode is settled first because the wrap bit chooses a source for address bit 0 only in
      // word mode.
      if (v & kCrtcByteMode) return "byte addressing";
      return v & kCrtcAddressWrap ? "words, bit 0 from 15" : "words, bit 0 from 13";
    case kCrtcLineCompare:
      return joined({"split at line ", decimal(vertical(bit(overflow, 4), bit(c[kCrtcMaxScanLine], 6)))});
    default: return "";
  }
}

std::string attribute_meaning(const RegisterFiles& f, std::uint8_t index) {
  const std::uint8_t v = f.attribute[index];
  // The registers below mode control are the palette entries, which share one meaning and hold six
  // bits of colour.
  if (index < kAcModeControl) return joined({"colour ", hex(v & 0x3Fu, 2), "h"});
  switch (index) {
    case kAcModeControl:
      return std::string(v & 0x01 ? "graphics" : "text") + (bit(v, 6) ? ", 8-bit colour" : "") +
             (v & kAcBlink ? ", blink" : "") + (v & kAcLineGraphics ? ", line graphics" : "");
    case kAcOverscan: return joined({"colour ", hex(v, 2), "h"});
    case kAcColorPlaneEnable: return "planes " + planes(v);
    case kAcHorizontalPanning: return joined({"pan ", decimal(v & 0x0Fu), " dots"});
    case kAcColorSelect: return joined({"select ", decimal(v & 0x0Fu)});
    default: return "";
  }
}

}  // namespace

RegisterFiles RegisterFiles::of(const VgaAdapter& vga) {
  return {.sequencer = vga.sequencer, .graphics = vga.graphics, .crtc = vga.crtc, .attribute = vga.attribute};
}

// at() throws std::out_of_range for an index past the end of the file.
std::uint8_t RegisterFiles::value(RegisterFile file, std::uint8_t index) const {
  switch (file) {
    case RegisterFile::sequencer: return sequencer.at(index);
    case RegisterFile::graphics: return graphics.at(index);
    case RegisterFile::crtc: return crtc.at(index);
    default: return attribute.at(index);
  }
}

std::string_view register_file_name(RegisterFile file) {
  switch (file) {
    case RegisterFile::sequencer: return "SEQ 3C4h";
    case RegisterFile::graphics: return "GC 3CEh";
    case RegisterFile::crtc: return "CRTC 3D4h";
    default: return "AC 3C0h";
  }
}

std::uint8_t register_count(RegisterFile file) {
  switch (file) {
    case RegisterFile::sequencer: return kSequencerRegisters;
    case RegisterFile::graphics: return kGraphicsRegisters;
    case RegisterFile::crtc: return kCrtcRegisters;
    default: return kAttributeRegisters;
  }
}

// Throws on an index past the name table, where register_meaning returns an empty text instead.
std::string_view register_name(RegisterFile file, std::uint8_t index) {
  switch (file) {
    case RegisterFile::sequencer: return kSequencerRegisterNames.at(index);
    case RegisterFile::graphics: return kGraphicsRegisterNames.at(index);
    case RegisterFile::crtc: return kCrtcRegisterNames.at(index);
    default: return kAttributeRegisterNames.at(index);
  }
}

std::string register_meaning(const RegisterFiles& files, RegisterFile file, std::uint8_t index) {
  // This must come before the dispatch, since the decoders index their arrays with [] and check
  // nothing themselves.
  if (index >= register_count(file)) return "";
  switch (file) {
    case RegisterFile::sequencer: return sequencer_meaning(files, index);
    case RegisterFile::graphics: return graphics_meaning(files, index);
    case RegisterFile::crtc: return crtc_meaning(files, index);
    default: return attribute_meaning(files, index);
  }
}

std::vector<RegisterRow> register_rows(const RegisterFiles& now, const RegisterFiles* before) {
  std::vector<RegisterRow> rows;
  for (const RegisterFile file :
       {RegisterFile::sequencer, RegisterFile::graphics, RegisterFile::crtc, RegisterFile::attribute}) {
    for (std::uint8_t i = 0; i < register_count(file); ++i) {
      // The change mark compares this register's own byte only. If just overflow bit 1 changes,
      // the display end row gets a new meaning but only the overflow row is marked.
      const std::uint8_t value = now.value(file, i);
      rows.push_back({.file = file,
                      .index = i,
                      .name = register_name(file, i),
                      .value = value,
                      .changed = before && before->value(file, i) != value,
                      .meaning = register_meaning(now, file, i)});
    }
  }
  return rows;
}

}  // namespace unchained::platform
