#include "platform/vga/dac_view.h"

#include "platform/vga/vga_adapter.h"

namespace unchained::platform {

DacView dac_view(const VgaAdapter& vga, const std::bitset<kDacEntries>* written) {
  DacView view{};
  for (unsigned i = 0; i < kDacEntries; ++i) {
    view[i] = {.red = vga.dac[3 * i],
               .green = vga.dac[3 * i + 1],
               .blue = vga.dac[3 * i + 2],
               .written = written && written->test(i)};
  }
  return view;
}

}  // namespace unchained::platform
