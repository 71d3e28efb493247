#pragma once
// What the program did to the machine between two display frames, kept
// while someone watches it (the inspector; SoftwarePc::set_watched): every
// DAC write with its time, the writes to the display start, the waits on
// input status 1, the key bytes delivered to the keyboard handler, and the
// registers and the DAC as they stood at the frame before, to tell what
// changed.
//
// A frame's activity runs from the hand-over of the frame before (at its
// retrace) to its own: display frame N shows what the program did since
// frame N - 1 was handed over. Nothing here costs the machine time.

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "platform/vga/register_view.h"
#include "platform/vga/vga_registers.h"
#include "platform/vga/vga_timing.h"

namespace unchained::platform {

class VgaAdapter;

struct DacTouch {
  Tick time;
  std::uint16_t slot;  // entry * 3 + component
};

// A write to the start address registers (CRTC 0Ch or 0Dh): a page flip.
struct StartWrite {
  Tick time;
  std::uint8_t index;
  std::uint8_t value;
};

// A busy wait on input status 1.
enum class WaitKind : std::uint8_t { retrace, display };
struct WaitSpan {
  Tick begin;
  Tick end;  // kNever while it goes on
  WaitKind kind;
};

struct TimedByte {
  Tick time;
  std::uint8_t byte;
};

class FrameActivity {
 public:
  static constexpr std::size_t kDeliveredKept = 16;

  explicit FrameActivity(const VgaAdapter& vga, Tick now) { begin_frame(vga, now); }

  void dac_written(Tick time, std::uint16_t slot) {
    dac_touches_.push_back({time, slot});
    dac_written_.set(slot / 3u);
  }
  void start_written(Tick time, std::uint8_t index, std::uint8_t value) {
    start_writes_.push_back({time, index, value});
  }
  void wait_began(Tick time, WaitKind kind) { waits_.push_back({time, kNever, kind}); }
  void wait_ended(Tick time) {
    if (!waits_.empty() && waits_.back().end == kNever) waits_.back().end = time;
  }
  void key_delivered(Tick time, std::uint8_t byte) {
    delivered_[delivered_count_ % kDeliveredKept] = {time, byte};
    ++delivered_count_;
  }

  // After a frame has been handed over: what follows is the next frame's.
  // A wait that goes on across the retrace goes on in the new frame.
  void begin_frame(const VgaAdapter& vga, Tick now);

  const std::vector<DacTouch>& dac_touches() const { return dac_touches_; }
  const std::bitset<kDacEntries>& dac_written() const { return dac_written_; }
  const std::vector<StartWrite>& start_writes() const { return start_writes_; }
  const std::vector<WaitSpan>& waits() const { return waits_; }
  // The registers and the DAC at the previous frame's hand-over.
  const RegisterFiles& registers_before() const { return registers_before_; }
  const std::array<std::uint8_t, kDacBytes>& dac_before() const { return dac_before_; }
  Tick frame_began() const { return began_; }
  // The bytes delivered lately, oldest first (at most kDeliveredKept).
  std::vector<TimedByte> delivered() const;

 private:
  std::vector<DacTouch> dac_touches_;
  std::bitset<kDacEntries> dac_written_;
  std::vector<StartWrite> start_writes_;
  std::vector<WaitSpan> waits_;
  RegisterFiles registers_before_;
  std::array<std::uint8_t, kDacBytes> dac_before_{};
  Tick began_ = 0;
  std::array<TimedByte, kDeliveredKept> delivered_{};
  std::size_t delivered_count_ = 0;
};

}  // namespace unchained::platform
