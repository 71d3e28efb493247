/*
 * Draws the DAC's swatches, a title that counts written and changed entries, and a line about the
 * hovered entry or the outline colours. Given what the picture already shows, it leaves matching
 * swatches alone, but still counts every entry for the title.
 */
#include <cstddef>

#include "frontends/inspector/panels.h"
#include "platform/number_text.h"

namespace unchained::frontends::inspector {

using platform::decimal;
using platform::hex;
using platform::joined;

void draw_dac(Canvas& canvas, const platform::DacView& dac, std::optional<unsigned> hovered, const DrawnDac* before) {
  std::size_t written = 0;
  std::size_t changed = 0;
  for (unsigned i = 0; i < dac.size(); ++i) {
    written += dac[i].written ? 1 : 0;
    changed += dac[i].changed ? 1 : 0;
    // An entry hovered then or now is drawn again even if its colour stands: when the pointer goes
    // from 5 to 6, swatch 5 must lose its mark and 6 gain one.
    const bool as_before = before && before->dac[i] == dac[i] && before->hovered != i && hovered != i;
    if (as_before) continue;
    const Rect swatch = dac_swatch(i);
    canvas.fill(swatch, dac[i].rgb());
    // Outlined inside the swatch, so that its middle keeps the colour.
    if (dac[i].written) canvas.outline(swatch, dac[i].changed ? colour::kWritten : colour::kDim);
  }
  draw_title(canvas, kDac, joined({"DAC  ", decimal(written), " written, ", decimal(changed), " changed"}));
  // Drawn after the swatches, so that the mark lies over the entry's own outline.
  if (hovered && *hovered < dac.size()) {
    const platform::DacEntryView& e = dac[*hovered];
    canvas.outline(dac_swatch(*hovered), colour::kChanged);
    canvas.text(kDacInfo.x, kDacInfo.y,
                joined({"entry ", hex(*hovered, 2), "h  R ", decimal(e.red, 2), " G ", decimal(e.green, 2), " B ",
                        decimal(e.blue, 2)}),
                colour::kText);
  } else {
    canvas.text(kDacInfo.x, kDacInfo.y, "grey: written, white: changed", colour::kDim);
  }
}

}  // namespace unchained::frontends::inspector
