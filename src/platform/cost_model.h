#pragma once
// What the program's work costs in virtual time on a period machine
// (--raster). By default only port accesses and text memory advance the
// clock, so frames do not depend on how much work a frame does; with a
// machine's costs every piece of the work takes the time it took there,
// and a DAC write lands on the scan line at which that machine made it.
//
// Three kinds of work are charged:
// - a port access (IN or OUT): the processor's instruction and the I/O
//   cycle on the bus to the adapter;
// - a byte of video memory read or written (the A000h and B800h windows
//   alike): one memory cycle on that bus, with the wait states the card
//   adds while its display fetches have the memory;
// - a routine step: each operation of the PC the program calls (a planar
//   write, a register write, a palette load ...) stands for the processor's
//   own work around it, the loads, address arithmetic and loop control of
//   the program's inner loop. Work done in the program's own memory with no
//   operation of the PC (composing the palette, copying a glyph into the
//   scroll strip) is not seen and costs nothing.
//
// Costs are in ticks of the VGA's 25.175 MHz dot clock, about 39.7 ns each.

#include "platform/vga/vga_timing.h"

namespace unchained::platform {

struct WorkCosts {
  Tick port_access;
  Tick memory_read;   // one byte of video memory
  Tick memory_write;  // one byte of video memory
  Tick routine_step;
};

// Nanoseconds as ticks, to the nearest.
constexpr Tick ticks_from_ns(Tick ns) { return (ns * kDotClockHz / 1000 + 500'000) / 1'000'000; }

// `clocks` cycles of a processor running at `khz` as ticks, to the nearest.
constexpr Tick ticks_from_clocks(Tick clocks, Tick khz) { return (clocks * kDotClockHz + khz * 500) / (khz * 1000); }

}  // namespace unchained::platform
