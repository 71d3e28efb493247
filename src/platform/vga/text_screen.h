#pragma once
// The text screen a display frame shows, decoded once from the adapter's
// registers and memory: what a front-end that shows text as text needs,
// and what the text display draws its pixels from. Nothing outside the
// platform reads a VGA register to show text.
//
//   DisplayFrame::text_screen()  the view of a text frame (not of a graphics one)
//   columns(), rows()            cells across; character rows begun in the 400 scan lines
//   cell(column, row)            TextCell: character, attribute, the colour indices
//                                of its dots and background with blinking applied,
//                                whether the cursor is on it
//   cursor()                     TextCursor: the cell at the cursor address, start and
//                                end scan line, whether it shows in this frame
//   cell_width()                 8 or 9 dots (sequencer clocking mode)
//   scan_lines_per_row()         row scan counter values a row takes (CRTC 09h bits 0-4, plus one)
//   line_repeat()                2 with scan doubling (CRTC 09h bit 7): each counter value twice
//   first_row_scan()             the scan line the top row starts at (preset row scan, CRTC 08h)
//   has_standard_cells()         16-line cells from the top, no doubling: rows() == 25
//   glyph(character, attribute)  the character generator's kGlyphRows rows for it, bit 7 the
//                                leftmost dot: from plane 2 as the frame found it, in the
//                                character map the attribute's bit 3 selects (sequencer 03h)
//   repeats_ninth_dot(character) whether a ninth dot copies the eighth (line graphics, C0h-DFh)
//   colour(index)                text colour 0-15 as 0x00RRGGBB, through the attribute
//                                controller's palette, colour select, pel mask and DAC
//   dac_index(index)             the DAC entry colour 0-15 sends, before the pel mask

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/vga/vga_registers.h"

namespace unchained::platform {

class VgaAdapter;

// Rows of one glyph in the character generator (the row scan counter's range).
inline constexpr unsigned kGlyphRows = kGlyphSlotBytes;
inline constexpr int kTextColumns = 80;

// Lines first to end - 1 of a picture.
struct LineSpan {
  int first = 0;
  int end = 0;
  bool operator==(const LineSpan&) const = default;
};

struct TextCell {
  std::uint8_t character = 0;
  std::uint8_t attribute = 0;
  std::uint8_t foreground = 0;  // text colour of the glyph's dots: attribute bits 0-3
  std::uint8_t background = 0;  // bits 4-6, and bit 7 unless it is the blink bit
  bool glyph_shown = true;      // false while a blinking character is in its off phase
  bool cursor = false;          // the cursor is enabled and in its on phase here, on
                                // TextCursor's scan lines, in the foreground colour
  bool operator==(const TextCell&) const = default;
};

struct TextCursor {
  int column = -1;  // the first cell at the cursor address; -1 when none is on the screen
  int row = -1;
  unsigned start_line = 0;  // CRTC 0Ah bits 0-4
  unsigned end_line = 0;    // CRTC 0Bh bits 0-4; a start below the end shows nothing
  bool shown = false;       // enabled (0Ah bit 5 clear), in its blink's on phase, on the
                            // screen, and its start line not below its end line
};

class TextScreen {
 public:
  TextScreen() = default;
  // The screen as frame `frame_number` shows it (which sets the blink phase).
  TextScreen(const VgaAdapter& vga, std::uint64_t frame_number);

  int columns() const { return kTextColumns; }
  int rows() const { return rows_; }
  const TextCell& cell(int column, int row) const {
    return cells_[static_cast<std::size_t>(row) * kTextColumns + static_cast<std::size_t>(column)];
  }
  // One character row's cells.
  std::span<const TextCell, kTextColumns> row(int r) const {
    return std::span<const TextCell, kTextColumns>(cells_.data() + static_cast<std::size_t>(r) * kTextColumns,
                                                   kTextColumns);
  }
  const TextCursor& cursor() const { return cursor_; }

  unsigned cell_width() const { return cell_width_; }
  unsigned scan_lines_per_row() const { return scan_lines_per_row_; }
  unsigned line_repeat() const { return line_repeat_; }
  unsigned first_row_scan() const { return first_row_scan_; }
  bool has_standard_cells() const { return scan_lines_per_row_ == 16 && line_repeat_ == 1 && first_row_scan_ == 0; }

  std::span<const std::uint8_t, kGlyphRows> glyph(std::uint8_t character, std::uint8_t attribute) const {
    const std::size_t map = (attribute & kAttributeSelectsMapA) ? map_a_start_ : 0;
    return std::span<const std::uint8_t, kGlyphRows>(glyphs_.data() + map + std::size_t{kGlyphRows} * character,
                                                     kGlyphRows);
  }
  bool repeats_ninth_dot(std::uint8_t character) const { return line_graphics_ && (character & 0xE0) == 0xC0; }

  // The scan lines of the 400 that character row r is drawn on.
  LineSpan lines_of_row(int r) const;
  // Whether each row is drawn from its cells as `other`'s are: the same
  // cell shape, glyphs, colours and cursor lines. Then a row whose cells
  // are those of `other`'s row looks the same.
  bool draws_cells_as(const TextScreen& other) const;

  std::uint32_t colour(unsigned index) const { return colours_[index & 0x0F]; }
  const std::array<std::uint32_t, 16>& colours() const { return colours_; }
  std::uint8_t dac_index(unsigned index) const { return dac_indices_[index & 0x0F]; }

 private:
  void read_palette(const VgaAdapter& vga);
  void read_cells(const VgaAdapter& vga, std::uint64_t frame_number);
  void read_glyphs(const VgaAdapter& vga);

  int rows_ = 0;
  int first_row_lines_ = 0;  // the top row's scan lines, which the preset row scan shortens
  int row_lines_ = 0;
  std::vector<TextCell> cells_;
  TextCursor cursor_;
  unsigned cell_width_ = 9;
  unsigned scan_lines_per_row_ = 16;
  unsigned line_repeat_ = 1;
  unsigned first_row_scan_ = 0;
  bool line_graphics_ = false;
  // Map B, then map A where the two differ.
  std::array<std::uint8_t, 2 * kCharacterMapBytes> glyphs_{};
  std::size_t map_a_start_ = 0;
  std::array<std::uint32_t, 16> colours_{};
  std::array<std::uint8_t, 16> dac_indices_{};
};

}  // namespace unchained::platform
