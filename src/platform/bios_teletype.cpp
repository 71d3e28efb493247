/*
 * Prints one character at the cursor position kept in the BIOS data area, straight into the
 * adapter's planes. Each call reads the mode, screen size and cursor afresh, moves the cursor by
 * the character, scrolls if it ran off the bottom, and stores it again, so the position carries
 * over between calls only in machine memory.
 */
#include "platform/bios_teletype.h"

#include "platform/bios_data_area.h"

namespace unchained::platform {

namespace {

constexpr std::uint8_t kBlankAttribute = 0x07;

struct Screen {
  unsigned columns;
  unsigned rows;
};

// Characters sit in plane 0 and attributes in plane 1 at the same even offset: row 1, column 0 of
// 80 columns is 160.
std::uint32_t cell_offset(unsigned row, unsigned column, unsigned columns) { return 2u * (row * columns + column); }

void scroll_up(SoftwarePc& machine, Screen screen) {
  VgaAdapter& vga = machine.vga();
  // Rows are copied from the top down, so each is read before the next copy overwrites it.
  for (unsigned row = 1; row < screen.rows; ++row)
    for (unsigned column = 0; column < screen.columns; ++column) {
      const std::uint32_t from = cell_offset(row, column, screen.columns);
      const std::uint32_t to = cell_offset(row - 1, column, screen.columns);
      vga.plane(0, to) = vga.plane(0, from);
      vga.plane(1, to) = vga.plane(1, from);
    }
  for (unsigned column = 0; column < screen.columns; ++column) {
    const std::uint32_t at = cell_offset(screen.rows - 1, column, screen.columns);
    vga.plane(0, at) = ' ';
    vga.plane(1, at) = kBlankAttribute;
  }
}

void place_cursor(SoftwarePc& machine, unsigned row, unsigned column, Screen screen) {
  // The row goes in the high byte: row 24, column 5 is stored as 0x1805. The CRTC takes a cell
  // count instead, 24 * 80 + 5 = 1925, split into 0x07 and 0x85.
  machine.write_low_word(bda::kCursorPositions, static_cast<std::uint16_t>((row << 8) | column));
  const auto location = static_cast<std::uint16_t>(row * screen.columns + column);
  machine.vga().crtc[kCrtcCursorHigh] = static_cast<std::uint8_t>(location >> 8);
  machine.vga().crtc[kCrtcCursorLow] = static_cast<std::uint8_t>(location);
}

}  // namespace

void bios_teletype(SoftwarePc& machine, std::uint8_t character) {
  const std::uint8_t mode = machine.read_low(bda::kVideoMode);
  if (mode > 3 && mode != 7) return;  // this BIOS draws no characters in graphics modes
  const Screen screen{machine.read_low(bda::kColumns), machine.read_low(bda::kRowsMinusOne) + 1u};
  if (screen.columns == 0) return;
  const std::uint16_t cursor = machine.read_low_word(bda::kCursorPositions);
  unsigned column = cursor & 0xFF;
  unsigned row = cursor >> 8;
  switch (character) {
    case 0x07: break;
    case 0x08:
      if (column > 0) --column;
      break;
    case 0x0D: column = 0; break;
    case 0x0A: ++row; break;
    default:
      // Only the character plane is written, so the cell keeps the attribute it had.
      machine.vga().plane(0, cell_offset(row, column, screen.columns)) = character;
      if (++column >= screen.columns) {
        column = 0;
        ++row;
      }
      break;
  }
  // Both a line feed and a wrap past the last column can lead here.
  if (row >= screen.rows) {
    scroll_up(machine, screen);
    row = screen.rows - 1;
  }
  place_cursor(machine, row, column, screen);
}

}  // namespace unchained::platform
