#pragma once
// The period machines whose costs --raster charges the program's work at
// (see cost_model.h), each a processor and the bus its VGA card sits on.
//
// Where the figures come from:
// - The ISA bus runs at 8.33 MHz on a 486 board (120 ns a bus clock) and at
//   half the processor's clock on a 386SX-16 (8 MHz, 125 ns). An 8-bit I/O
//   cycle, which every VGA register access is, takes 6 bus clocks (the AT's
//   4 default wait states). A 16-bit memory cycle takes 3 bus clocks, and a
//   VGA card in a 256-colour mode adds some 5 wait states while its display
//   fetches have the memory: 8 bus clocks, about 1 us, a byte.
// - On the PCI bus of a Pentium 90 (30 MHz, 33 ns a clock) a byte written
//   to the card is posted by the host bridge and drained in some 4 clocks;
//   a read waits for the card, some 8 clocks; an I/O write is not posted,
//   some 5 clocks.
// - An OUT instruction takes 11 clocks on a 386, 16 on a 486 and 12 on a
//   Pentium (real mode), before its bus cycle.
// - A routine step is the processor's work around one operation in the
//   show's inner loops: the scroller's byte loop (load a strip byte, step
//   the pointers, store, loop) and the reflection's string move, which
//   does a read and a write in one instruction. Averaged over a frame's
//   3,200 and 7,040 operations, some 10 clocks on a 386SX (its 16-bit bus
//   fetching code as well), 5 on a 486 from its cache, 3 on a Pentium, which
//   pairs the loop's instructions.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cost_model.h"

namespace unchained::platform {

enum class MachineClass { i386sx_16, i486dx2_66, pentium_90 };

struct MachineClassInfo {
  MachineClass id;
  std::string_view name;  // as --machine takes it
  std::string_view description;
  WorkCosts costs;
};

// clang-format off
inline constexpr std::array<MachineClassInfo, 3> kMachineClasses{{
    {MachineClass::i386sx_16, "386sx-16", "386SX at 16 MHz, 16-bit ISA VGA card",
     {.port_access = ticks_from_ns(688 + 6 * 125),  // 11 clocks, then the I/O cycle: 1.44 us
      .memory_read = ticks_from_ns(8 * 125),       // 1 us
      .memory_write = ticks_from_ns(8 * 125),
      .routine_step = ticks_from_clocks(10, 16'000)}},
    {MachineClass::i486dx2_66, "486dx2-66", "486DX2 at 66 MHz, 16-bit ISA VGA card",
     {.port_access = ticks_from_ns(240 + 6 * 120),  // 16 clocks, then the I/O cycle: 0.96 us
      .memory_read = ticks_from_ns(8 * 120),       // 0.96 us
      .memory_write = ticks_from_ns(8 * 120),
      .routine_step = ticks_from_clocks(5, 66'667)}},
    {MachineClass::pentium_90, "pentium-90", "Pentium at 90 MHz, PCI VGA card",
     {.port_access = ticks_from_ns(133 + 5 * 33),  // 12 clocks, then the I/O cycle: 0.3 us
      .memory_read = ticks_from_ns(8 * 33),        // 0.26 us
      .memory_write = ticks_from_ns(4 * 33),       // 0.13 us, posted
      .routine_step = ticks_from_clocks(3, 90'000)}},
}};
// clang-format on

// The machine a --raster run is charged as unless told otherwise.
inline constexpr MachineClass kDefaultMachineClass = MachineClass::i486dx2_66;

const MachineClassInfo& machine_class_info(MachineClass id);
std::optional<MachineClass> machine_class_named(std::string_view name);
// The names, as "386sx-16|486dx2-66|pentium-90".
std::string machine_class_names();

}  // namespace unchained::platform
