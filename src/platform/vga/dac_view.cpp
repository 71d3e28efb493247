/*
 * Copies the adapter's current DAC into a table of entries, marking each against the optional
 * history.
 */
#include "platform/vga/dac_view.h"

#include "platform/vga/vga_adapter.h"

namespace unchained::platform {

DacView dac_view(const VgaAdapter& vga, const DacHistory* history) {
  DacView view{};
  for (unsigned i = 0; i < kDacEntries; ++i) {
    // Entry i fills bytes 3i to 3i + 2, so entry 5 compares bytes 15 to 17; a null history stops
    // the test before it is dereferenced.
    const bool changed =
        history && (history->before[3 * i] != vga.dac[3 * i] || history->before[3 * i + 1] != vga.dac[3 * i + 1] ||
                    history->before[3 * i + 2] != vga.dac[3 * i + 2]);
    view[i] = {.red = vga.dac[3 * i],
               .green = vga.dac[3 * i + 1],
               .blue = vga.dac[3 * i + 2],
               .written = history && history->written.test(i),
               .changed = changed};
  }
  return view;
}

}  // namespace unchained::platform
