#pragma once
// The VGA's 400-line timing (modes 3 and 13h alike): a 25.175 MHz dot clock,
// 800 dots a line, 449 lines a frame, about 70.086 frames a second.
// Virtual time is counted in dots, so every position of the beam is exact.

#include <cstdint>

#include "platform/vga/vga_registers.h"

namespace unchained::platform {

using Tick = std::uint64_t;

inline constexpr Tick kDotClockHz = 25'175'000;
inline constexpr Tick kTicksPerMillisecond = kDotClockHz / 1000;
inline constexpr Tick kDotsPerLine = 800;
inline constexpr Tick kVisibleDots = 640;
inline constexpr Tick kLinesPerFrame = 449;
inline constexpr Tick kVisibleLines = 400;
inline constexpr Tick kRetraceStartLine = 412;
inline constexpr Tick kRetraceEndLine = 414;
inline constexpr Tick kTicksPerFrame = kDotsPerLine * kLinesPerFrame;
inline constexpr Tick kRetraceOffset = kRetraceStartLine * kDotsPerLine;
inline constexpr Tick kNever = ~Tick{0};

inline constexpr double kFramesPerSecond = static_cast<double>(kDotClockHz) / static_cast<double>(kTicksPerFrame);

// The time at which the vertical retrace of frame n begins; display frame n
// is taken then.
constexpr Tick retrace_start(std::uint64_t frame) { return frame * kTicksPerFrame + kRetraceOffset; }

// Input status 1 as the beam position at time t makes it.
constexpr std::uint8_t input_status_at(Tick t) {
  const Tick in_frame = t % kTicksPerFrame;
  const Tick line = in_frame / kDotsPerLine;
  const Tick dot = in_frame % kDotsPerLine;
  std::uint8_t status = 0;
  if (line >= kVisibleLines || dot >= kVisibleDots) status |= kStatusDisplayDisabled;
  if (line >= kRetraceStartLine && line < kRetraceEndLine) status |= kStatusVerticalRetrace;
  return status;
}

// The first time after t at which input status 1 reads differently: the
// next edge of horizontal blanking, vertical blanking or vertical retrace.
constexpr Tick next_status_change(Tick t) {
  const Tick frame_base = t - t % kTicksPerFrame;
  const Tick in_frame = t % kTicksPerFrame;
  const Tick line = in_frame / kDotsPerLine;
  const Tick dot = in_frame % kDotsPerLine;
  const Tick line_base = frame_base + line * kDotsPerLine;
  if (line < kVisibleLines) {
    return dot < kVisibleDots ? line_base + kVisibleDots : line_base + kDotsPerLine;
  }
  if (line < kRetraceStartLine) return frame_base + kRetraceStartLine * kDotsPerLine;
  if (line < kRetraceEndLine) return frame_base + kRetraceEndLine * kDotsPerLine;
  return frame_base + kTicksPerFrame;
}

// The first time after t at which (input status 1 & mask) reads
// differently. The retrace bit changes only twice a frame, so a wait for
// it needs no walk over the line edges in between.
constexpr Tick next_status_change(Tick t, std::uint8_t mask) {
  if (mask == kStatusVerticalRetrace) {
    const Tick frame_base = t - t % kTicksPerFrame;
    const Tick in_frame = t % kTicksPerFrame;
    if (in_frame < kRetraceStartLine * kDotsPerLine) return frame_base + kRetraceStartLine * kDotsPerLine;
    if (in_frame < kRetraceEndLine * kDotsPerLine) return frame_base + kRetraceEndLine * kDotsPerLine;
    return frame_base + kTicksPerFrame + kRetraceStartLine * kDotsPerLine;
  }
  const std::uint8_t now = input_status_at(t) & mask;
  Tick next = next_status_change(t);
  while ((input_status_at(next) & mask) == now) next = next_status_change(next);
  return next;
}

}  // namespace unchained::platform
