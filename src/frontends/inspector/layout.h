#pragma once
// Where the inspector's panels lie in its picture, and its colours. The
// display sits top left at 4:3; the beam strip beside it has a row per scan
// line; the DAC grid, the intro's state and the keyboard to the right; the
// register table on the far right, the four planes under the display.

#include <cstdint>
#include <optional>

#include "frontends/inspector/canvas.h"
#include "platform/vga/vga_registers.h"

namespace unchained::frontends::inspector {

inline constexpr int kWidth = 1520;
inline constexpr int kHeight = 964;

// Every panel's title line sits just above its rectangle.
inline constexpr int kTitleAbove = 12;
inline constexpr int kLine = 9;  // a text row: the 8x8 font and a pixel between

inline constexpr Rect kDisplay{8, 24, 640, 480};
inline constexpr Rect kRaster{664, 24, 72, 449};
inline constexpr Rect kDac{752, 24, 256, 256};
inline constexpr int kSwatch = 16;
inline constexpr Rect kDacInfo{752, 284, 256, kLine};
inline constexpr Rect kState{752, 314, 256, 150};
inline constexpr Rect kKeyboard{752, 488, 256, 160};
inline constexpr Rect kRegisters{1016, 24, 496, 576};
inline constexpr Rect kGlyphs{1016, 624, 288, 136};
inline constexpr Rect kPlanes{8, 528, 712, 410};
inline constexpr int kPlaneRowBytes = 80;
inline constexpr int kPlaneRows = 410;  // each of a plane's two columns
inline constexpr int kPlanePitch = 180;
inline constexpr int kPlaneMark = 4;  // the page bars' width
inline constexpr int kPlaneColumnGap = 2;

// A plane is a pixel a byte: offsets 0-32799 in its first column, the rest
// in its second, rows of 80 bytes.
constexpr int plane_column_x(unsigned plane, int column) {
  return kPlanes.x + static_cast<int>(plane) * kPlanePitch + kPlaneMark + 1 +
         column * (kPlaneRowBytes + kPlaneColumnGap);
}
// Where text and marks change from frame to frame, outside the panels
// drawn over in full (the display, the strip, the DAC grid, the register
// table, the planes' bytes).
constexpr Rect with_title(Rect panel) {
  return {panel.x, panel.y - kTitleAbove, panel.width, panel.height + kTitleAbove};
}
inline constexpr Rect kTitleLine{0, kDisplay.y - kTitleAbove, kWidth, kGlyphSize};
inline constexpr Rect kRasterLegend{kRaster.x, kRaster.y + kRaster.height, kRaster.width, 5 * kLine};
inline constexpr Rect kPlanesTitle{kPlanes.x, kPlanes.y - kTitleAbove, kPlanes.width, kGlyphSize};
inline constexpr Rect kPlanesLegend{kPlanes.x, kPlanes.y + kPlaneRows, kPlanes.width, kHeight - kPlanes.y - kPlaneRows};
inline constexpr Rect kGlyphSheet{kGlyphs.x, kGlyphs.y - kTitleAbove, kWidth - kGlyphs.x, kGlyphs.height + kTitleAbove};
// The bars beside plane p's columns that mark the pages: left of the
// first, right of the second.
constexpr Rect page_marks(unsigned plane, int column) {
  const int x = column == 0 ? plane_column_x(plane, 0) - kPlaneMark - 1 : plane_column_x(plane, 1) + kPlaneRowBytes + 1;
  return {x, kPlanes.y, kPlaneMark, kPlaneRows};
}
struct Point {
  int x;
  int y;
};
constexpr Point plane_byte_at(unsigned plane, std::uint32_t offset) {
  const auto column = static_cast<int>(offset / (kPlaneRowBytes * kPlaneRows));
  const auto in_column = static_cast<int>(offset % (kPlaneRowBytes * kPlaneRows));
  return {plane_column_x(plane, column) + in_column % kPlaneRowBytes, kPlanes.y + in_column / kPlaneRowBytes};
}

// The register table: a heading row before each file, then a row each of
// index, name, value and meaning.
inline constexpr int kRegisterNameChars = 25;
inline constexpr int kRegisterNameX = 3 * kGlyphSize;
inline constexpr int kRegisterValueX = (3 + kRegisterNameChars + 1) * kGlyphSize;
inline constexpr int kRegisterMeaningX = kRegisterValueX + 3 * kGlyphSize;

// The glyph sheet: character c's glyph at column c % 32, row c / 32.
inline constexpr int kGlyphPitchX = 9;
inline constexpr int kGlyphPitchY = 17;

// The swatch of DAC entry `entry`, and the entry under a point, if any.
constexpr Rect dac_swatch(unsigned entry) {
  return {kDac.x + static_cast<int>(entry % 16) * kSwatch, kDac.y + static_cast<int>(entry / 16) * kSwatch, kSwatch,
          kSwatch};
}
inline std::optional<unsigned> dac_entry_at(int x, int y) {
  if (!kDac.contains(x, y)) return std::nullopt;
  return static_cast<unsigned>((y - kDac.y) / kSwatch * 16 + (x - kDac.x) / kSwatch);
}

namespace colour {
inline constexpr std::uint32_t kBackground = 0x10101A;
inline constexpr std::uint32_t kPanel = 0x1C1C2A;
inline constexpr std::uint32_t kText = 0xC8C8D0;
inline constexpr std::uint32_t kDim = 0x7C7C8C;
inline constexpr std::uint32_t kTitle = 0xFFD060;
inline constexpr std::uint32_t kChanged = 0xFFE040;      // a value that changed since the frame before
inline constexpr std::uint32_t kChangedBack = 0x4A3A10;  // behind its row
inline constexpr std::uint32_t kWritten = 0xFFFFFF;      // round a DAC entry written this frame
inline constexpr std::uint32_t kShownPage = 0x40E060;
inline constexpr std::uint32_t kDrawnPage = 0xFF9030;
inline constexpr std::uint32_t kDacWrites = 0xF0D040;
inline constexpr std::uint32_t kFlip = 0x40E060;
inline constexpr std::uint32_t kRetraceWait = 0x4080FF;
inline constexpr std::uint32_t kDisplayWait = 0xC060E0;
inline constexpr std::uint32_t kVisibleLine = 0x24243A;
inline constexpr std::uint32_t kBlankLine = 0x141420;
inline constexpr std::uint32_t kRetraceLine = 0x3A2440;
}  // namespace colour

}  // namespace unchained::frontends::inspector
