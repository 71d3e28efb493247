/*
 * Draws the intro's variables as lines of name and value, and under them a grid with a cell for
 * each key. One running y places everything, so another field would push the grid down inside a
 * panel of fixed height. The text is drawn with no background fill, so on a canvas used again the
 * panel must be cleared first.
 */
#include <string>

#include "frontends/inspector/panels.h"
#include "platform/number_text.h"

namespace unchained::frontends::inspector {

using platform::decimal;
using platform::hex;
using platform::joined;

namespace {
// The pitch includes a 2-pixel gap, so cells are 12 by 6. Sixteen of them after the 32-pixel row
// label fill the panel's 256 pixels exactly.
constexpr int kKeyPitchX = 14;
constexpr int kKeyPitchY = 8;
}  // namespace

void draw_show_state(Canvas& canvas, const IntroView& intro) {
  const ShowState& s = intro.state;
  draw_title(canvas, kState, "ShowState");
  struct Field {
    const char* name;
    std::string value;
  };
  const Field fields[] = {
      {"FadeLevel", joined({decimal(s.FadeLevel), " of 63"})},
      {"bar_phase", std::string(decimal(s.bar_phase))},
      {"bar_spacing", std::string(decimal(s.bar_spacing))},
      {"ripple_index", std::string(decimal(s.ripple_index))},
      {"ScrollPosition", std::string(decimal(s.ScrollPosition))},
      {"page_toggle", std::string(decimal(s.page_toggle))},
      {"back_page_offset", joined({hex(s.back_page_offset, 4), "h drawn"})},
  };
  int y = kState.y;
  for (const Field& field : fields) {
    canvas.text(kState.x, y, field.name, colour::kDim);
    // The longest name has 16 characters, which leaves one blank before the value.
    canvas.text(kState.x + 17 * kGlyphSize, y, field.value, colour::kText);
    y += kLine;
  }
  y += 2;
  canvas.text(kState.x, y, "KeyStateTable", colour::kDim);
  const int x = canvas.text(kState.x + 15 * kGlyphSize, y, "seen ", colour::kDim);
  canvas.text(x, y, "pressed", colour::kChanged);
  y += kLine + 1;
  // 16 keys a row, by the low seven bits of the scan code.
  for (unsigned row = 0; row < intro.keys.size() / 16; ++row) {
    const int row_y = y + static_cast<int>(row) * kKeyPitchY;
    canvas.text(kState.x, row_y, joined({hex(row * 16, 2), "h"}), colour::kDim);
    for (unsigned column = 0; column < 16; ++column) {
      // Scan code 39h is row 3, column 9.
      const KeyState& k = intro.keys[row * 16 + column];
      const Rect cell{kState.x + 4 * kGlyphSize + static_cast<int>(column) * kKeyPitchX, row_y, kKeyPitchX - 2,
                      kKeyPitchY - 2};
      // A key held down shows as pressed even when it is also marked as seen.
      canvas.fill(cell, k.pressed ? colour::kChanged : (k.seen ? colour::kDim : colour::kVisibleLine));
    }
  }
}

}  // namespace unchained::frontends::inspector
