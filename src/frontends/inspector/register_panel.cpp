/*
 * Draws the register table whole, or over an earlier drawing only the rows that differ. Both ways
 * walk all the rows and move y by the same steps, so a redrawn row lands exactly on its old place.
 * A heading comes wherever the file differs from the row before, so the rows of one file must lie
 * together.
 */
#include "frontends/inspector/panels.h"
#include "platform/number_text.h"

namespace unchained::frontends::inspector {

using platform::decimal;
using platform::hex;
using platform::joined;

void draw_registers(Canvas& canvas, const std::vector<platform::RegisterRow>& rows,
                    const std::vector<platform::RegisterRow>* before) {
  std::size_t changed = 0;
  for (const platform::RegisterRow& row : rows) changed += row.changed ? 1 : 0;
  draw_title(canvas, kRegisters, joined({"registers  ", decimal(changed), " changed since the frame before"}));
  // Rows are compared by position, so a list of another length cannot be matched and the whole
  // table is drawn again.
  if (before && before->size() != rows.size()) before = nullptr;
  if (!before) canvas.fill(kRegisters, colour::kPanel);
  int y = kRegisters.y;
  // 240 pixels are left after the other columns, which is 30 characters.
  const int meaning_chars = (kRegisters.width - kRegisterMeaningX) / kGlyphSize;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const platform::RegisterRow& row = rows[i];
    if (i == 0 || rows[i - 1].file != row.file) {
      if (!before) canvas.text(kRegisters.x, y, platform::register_file_name(row.file), colour::kTitle);
      y += kLine;
    }
    if (before && (*before)[i] == row) {
      y += kLine;
      continue;
    }
    // Starts a pixel above the text and covers the whole 9-pixel row, so the old text and its
    // highlight go before the new text is drawn.
    canvas.fill({kRegisters.x, y - 1, kRegisters.width, kLine}, row.changed ? colour::kChangedBack : colour::kPanel);
    const std::uint32_t ink = row.changed ? colour::kChanged : colour::kText;
    canvas.text(kRegisters.x, y, hex(row.index, 2), colour::kDim);
    canvas.text(kRegisters.x + kRegisterNameX, y, row.name, ink, kRegisterNameChars);
    canvas.text(kRegisters.x + kRegisterValueX, y, hex(row.value, 2), ink);
    canvas.text(kRegisters.x + kRegisterMeaningX, y, row.meaning, row.changed ? colour::kChanged : colour::kDim,
                meaning_chars);
    y += kLine;
  }
}

}  // namespace unchained::frontends::inspector
