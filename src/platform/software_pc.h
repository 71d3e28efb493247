#pragma once
// The software PC: one clock, the I/O bus with the VGA, the keyboard
// controller, the interrupt controller and the CMOS, low memory (vector
// table and BIOS data area), the system ROM, and the processor's interrupt
// flag. Everything runs on the caller's thread; interrupts are taken at safe
// points inside its operations.
//
// A front-end is called from inside the PC once a frame, while a retrace
// is being fired (FrameSink::on_display_frame). What it asks of the PC then
// is held, not done: key bytes sent during the call are queued and enter
// the keyboard controller when the retrace has finished, at the virtual
// time of the retrace, so no interrupt routine of the program runs inside
// the front-end and the frame handed over cannot change under it.
//
// Polling costs no host time: a port read that returns what the same read
// just returned, with nothing else done in between, cannot change its answer
// before the next thing that can change it (a beam edge for input status 1,
// a key byte, a retrace), so the clock jumps there.
//
// Work costs nothing but its port accesses and text memory accesses unless
// the PC is given a period machine's costs (set_work_costs, cost_model.h).

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/cmos.h"
#include "platform/cost_model.h"
#include "platform/far_pointer.h"
#include "platform/frame_activity.h"
#include "platform/frame_sink.h"
#include "platform/interrupt_controller.h"
#include "platform/keyboard_controller.h"
#include "platform/system_rom.h"
#include "platform/vga/dac_timeline.h"
#include "platform/vga/vga_adapter.h"
#include "platform/vga/vga_timing.h"

namespace unchained::platform {

enum class AdapterKind { vga, ega };

using ConsoleWriter = std::function<void(std::string_view bytes)>;

struct PcConfig {
  AdapterKind adapter = AdapterKind::vga;
  ConsoleWriter console;  // where DOS console output goes; dropped if empty
  Tick io_ticks = 25;     // one ISA I/O cycle, about 1 us
  // One text memory access through an 8-bit ISA card's wait states, about
  // 2.1 us: a loader morph of a DOS prompt screen then lasts some 2 s.
  Tick text_memory_ticks = 54;
};

namespace port {
inline constexpr std::uint16_t kPicCommand = 0x20;
inline constexpr std::uint16_t kPicMask = 0x21;
inline constexpr std::uint16_t kKeyboardData = 0x60;
inline constexpr std::uint16_t kSystemControlB = 0x61;
inline constexpr std::uint16_t kCmosIndex = 0x70;
inline constexpr std::uint16_t kCmosData = 0x71;
}  // namespace port

inline constexpr unsigned kKeyboardIrq = 1;
inline constexpr std::uint8_t kKeyboardVector = 9;
inline constexpr std::uint32_t kLowMemoryBytes = 0x500;

class SoftwarePc {
 public:
  explicit SoftwarePc(PcConfig config = {});
  SoftwarePc(const SoftwarePc&) = delete;
  SoftwarePc& operator=(const SoftwarePc&) = delete;

  const PcConfig& config() const { return config_; }

  // The clock.
  Tick now() const { return now_; }
  std::uint64_t frames_displayed() const { return frames_; }
  void spend(Tick ticks) {
    if (now_ + ticks < next_event_) {
      now_ += ticks;  // nothing happens on the way
    } else {
      advance_to(now_ + ticks);
    }
  }
  void advance_to(Tick t);

  // The I/O bus.
  std::uint8_t in(std::uint16_t port);
  void out(std::uint16_t port, std::uint8_t value) {
    end_poll();
    if (noting_writes_) note_write(port, value);
    if (VgaAdapter::decodes_port(port)) {
      vga_.write_port(port, value);
    } else {
      write_system_port(port, value);
    }
    spend(charges_.port);
    if (port == port::kPicCommand || port == port::kPicMask) serve_interrupts();
  }
  // A busy loop reading `port` until (value & mask) == expected, served in
  // jumps to the moments its answer can change; returns the last value read.
  std::uint8_t poll_until(std::uint16_t port, std::uint8_t mask, std::uint8_t expected);

  // Video memory window at A0000h (offset from A0000h).
  std::uint8_t read_video(std::uint32_t offset) {
    end_poll();
    const std::uint8_t value = vga_.read_memory(offset);
    if (charges_.video_read) spend(charges_.video_read);
    return value;
  }
  void write_video(std::uint32_t offset, std::uint8_t value) {
    end_poll();
    vga_.write_memory(offset, value);
    if (charges_.video_write) spend(charges_.video_write);
  }
  // Text memory at B800h, charged as the adapter's memory is.
  std::uint8_t read_text(std::uint16_t offset);
  void write_text(std::uint16_t offset, std::uint8_t value);

  // String instructions over a run of bytes (string_operations.cpp), in
  // the time of the single operations the program would take for them, a
  // routine step and the access for each byte: REP MOVSB into the A000h
  // window, a copy within it (a read and a write each: the latched copy in
  // write mode 1), and REP OUTSB to one port, which takes no steps of its
  // own. Offsets wrap within the 64 KiB segment.
  void write_video_run(std::uint16_t offset, std::span<const std::uint8_t> bytes);
  void copy_video_run(std::uint16_t from, std::uint16_t to, std::size_t count);
  void out_run(std::uint16_t port, std::span<const std::uint8_t> bytes);
  // A loop over a run of text memory that reads each byte and writes back
  // what `routine` leaves of it where that differs, each read and write a
  // routine step and the access as single operations were; served in bulk
  // in a plain text mode (text_memory_rewrite.h). The routine,
  // routine(offset, bytes), rewrites in place the bytes read from `offset`
  // on, a part of the run at a time, in the program's memory only.
  template <typename Routine>
  void rewrite_text_run(std::uint16_t offset, std::size_t count, Routine routine);

  // Low memory: the interrupt vector table and the BIOS data area.
  std::uint8_t read_low(std::uint32_t linear) const { return low_memory_[linear % kLowMemoryBytes]; }
  std::uint16_t read_low_word(std::uint32_t linear) const {
    return static_cast<std::uint16_t>(read_low(linear) | (read_low(linear + 1) << 8));
  }
  void write_low(std::uint32_t linear, std::uint8_t value) { low_memory_[linear % kLowMemoryBytes] = value; }
  void write_low_word(std::uint32_t linear, std::uint16_t value) {
    write_low(linear, static_cast<std::uint8_t>(value));
    write_low(linear + 1, static_cast<std::uint8_t>(value >> 8));
  }

  const SystemRom& rom() const { return rom_; }

  // The program's work as `costs` says a period machine did it: from now on
  // every port access, byte of video memory (graphics and text alike) and
  // routine step costs that, in place of the figures of PcConfig.
  void set_work_costs(const WorkCosts& costs);
  // The processor's own work around one operation the program calls. It
  // does not end a busy poll: a loop of reads still jumps to the moment its
  // answer can change.
  void routine_step() {
    if (charges_.step) spend(charges_.step);
  }

  // The processor's interrupt flag.
  void cli();
  void sti();
  bool interrupt_flag() const { return interrupt_flag_; }

  // Code at a far address: what runs when an interrupt vector points there.
  void place_routine(FarPointer where, std::function<void()> routine);

  // Front-end side.
  void set_frame_sink(FrameSink* sink) { sink_ = sink; }
  // With raster on, DAC changes are kept with their time and display
  // frames show them on the scan line at which they were made.
  void set_raster(bool on) {
    raster_ = on;
    noting_writes_ = raster_ || activity_;
    dac_timeline_.clear();
  }
  // While watched, the PC keeps each frame's activity for an inspector
  // (frame_activity.h); it costs the machine no time and changes nothing.
  void set_watched(bool on);
  const FrameActivity* activity() const { return activity_.get(); }
  // A key byte from the keyboard, arriving now; during a retrace's
  // hand-over it arrives once the retrace has finished (see above).
  void send_key_byte(std::uint8_t byte) {
    if (firing_retrace_) {
      held_key_bytes_.push_back(byte);
      return;
    }
    keyboard_.enqueue(byte, now_);
    refresh_next_event();
  }
  void write_console(std::string_view bytes) const {
    if (config_.console) config_.console(bytes);
  }

  VgaAdapter& vga() { return vga_; }
  const VgaAdapter& vga() const { return vga_; }
  const KeyboardController& keyboard() const { return keyboard_; }
  InterruptController& pic() { return pic_; }
  Cmos& cmos() { return cmos_; }

 private:
  class Line final : public KeyboardLine {
   public:
    explicit Line(SoftwarePc& machine) : machine_(machine) {}
    void send(std::uint8_t byte) override { machine_.send_key_byte(byte); }

   private:
    SoftwarePc& machine_;
  };

  void end_poll() { polled_port_ = kNoPort; }
  // How many of `count` items of `per_item` ticks each end before the next event.
  std::size_t run_fit(Tick per_item, std::size_t count) const;
  void refresh_next_event() { next_event_ = std::min(retrace_start(frames_), keyboard_.next_byte_time()); }
  void fire_retrace();
  void hand_over_frame(std::uint64_t number);
  void note_write(std::uint16_t port, std::uint8_t value);
  void note_dac_write(std::uint16_t port, std::uint8_t value);
  void serve_interrupts();
  std::uint8_t read_bus(std::uint16_t port);
  void write_system_port(std::uint16_t port, std::uint8_t value);
  static Tick next_change_of_at(std::uint16_t port, std::uint8_t mask, Tick t);

  static constexpr std::uint32_t kNoPort = 0x10000;

  // What each kind of access costs, in ticks.
  struct Charges {
    Tick port;
    Tick video_read;
    Tick video_write;
    Tick text_read;
    Tick text_write;
    Tick step;
  };

  PcConfig config_;
  Charges charges_;
  Tick now_ = 0;
  std::uint64_t frames_ = 0;
  Tick next_event_ = retrace_start(0);  // the earliest retrace or key byte to come
  bool interrupt_flag_ = true;
  bool serving_ = false;
  std::uint32_t polled_port_ = kNoPort;
  std::uint8_t polled_value_ = 0;

  VgaAdapter vga_;
  KeyboardController keyboard_;
  InterruptController pic_;
  Cmos cmos_;
  SystemRom rom_;
  std::array<std::uint8_t, kLowMemoryBytes> low_memory_{};
  std::map<std::uint32_t, std::function<void()>> routines_;
  FrameSink* sink_ = nullptr;
  bool raster_ = false;
  DacTimeline dac_timeline_;
  bool noting_writes_ = false;  // raster or watched
  std::unique_ptr<FrameActivity> activity_;
  bool firing_retrace_ = false;
  std::vector<std::uint8_t> held_key_bytes_;  // sent during the hand-over
  // The program's memory for a run of rewrite_text_run: the bytes as read,
  // and as the routine leaves them.
  std::vector<std::uint8_t> text_run_read_ = std::vector<std::uint8_t>(kTextWindowBytes);
  std::vector<std::uint8_t> text_run_ = std::vector<std::uint8_t>(kTextWindowBytes);
  Line line_{*this};
};

}  // namespace unchained::platform
