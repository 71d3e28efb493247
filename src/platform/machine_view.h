#pragma once
// Everything an inspector may see of the software PC, read-only: the DAC,
// the four planes, the register files, the keyboard controller and the
// frame's activity over the beam. Taken during a frame's hand-over (or
// while the machine is not running), when nothing in it moves; what
// changed since the frame before is known only while the machine is
// watched (SoftwarePc::set_watched).

#include <vector>

#include "platform/keyboard_view.h"
#include "platform/raster_view.h"
#include "platform/software_pc.h"
#include "platform/vga/dac_view.h"
#include "platform/vga/plane_view.h"
#include "platform/vga/register_view.h"

namespace unchained::platform {

class MachineView {
 public:
  explicit MachineView(const SoftwarePc& machine) : machine_(machine) {}

  bool watched() const { return machine_.activity() != nullptr; }
  DacView dac() const {
    if (!watched()) return dac_view(machine_.vga(), nullptr);
    const DacHistory history{machine_.activity()->dac_written(), machine_.activity()->dac_before()};
    return dac_view(machine_.vga(), &history);
  }
  // A copy of video memory (256 KiB), kept as long as it is held.
  PlaneView planes() const { return PlaneView(machine_.vga()); }
  std::vector<RegisterRow> registers() const {
    return register_rows(RegisterFiles::of(machine_.vga()),
                         watched() ? &machine_.activity()->registers_before() : nullptr);
  }
  KeyboardView keyboard() const { return keyboard_view(machine_.keyboard(), machine_.activity()); }
  RasterView raster() const { return watched() ? raster_view(*machine_.activity(), machine_.now()) : RasterView{}; }

 private:
  const SoftwarePc& machine_;
};

}  // namespace unchained::platform
