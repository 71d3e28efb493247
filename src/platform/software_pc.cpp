/*
 * Runs the machine's clock and everything that happens as it moves. Bus and text accesses do their
 * work first and then spend their time; when that reaches next_event_, advance_to fires the
 * retraces and delivers the key bytes due, in order of time. A delivered byte may run the
 * program's interrupt routine, whose own accesses spend time and so re-enter advance_to. Whatever
 * changes the keyboard's schedule or the frame count must refresh next_event_, or spend would pass
 * over an event.
 */
#include "platform/software_pc.h"

#include <algorithm>
#include <utility>

namespace unchained::platform {

namespace {
constexpr std::uint32_t kTextWindow = 0x18000;  // B8000h from A0000h
}

SoftwarePc::SoftwarePc(PcConfig config)
    : config_(std::move(config)),
      charges_{.port = config_.io_ticks,
               .video_read = 0,
               .video_write = 0,
               .text_read = config_.text_memory_ticks,
               .text_write = config_.text_memory_ticks,
               .step = 0} {}

void SoftwarePc::set_work_costs(const WorkCosts& costs) {
  charges_ = {.port = costs.port_access,
              .video_read = costs.memory_read,
              .video_write = costs.memory_write,
              .text_read = costs.memory_read,
              .text_write = costs.memory_write,
              .step = costs.routine_step};
}

void SoftwarePc::advance_to(Tick t) {
  for (;;) {
    const Tick next_frame = retrace_start(frames_);
    const Tick next_key = keyboard_.next_byte_time();
    const Tick next = std::min(next_frame, next_key);
    if (next > t) break;
    now_ = std::max(now_, next);
    // On a tie the retrace goes first, so the byte belongs to the new frame.
    if (next_frame <= next_key) {
      fire_retrace();
    } else if (keyboard_.advance(now_)) {
      // Needed before the handler runs, since its accesses compare the clock with next_event_.
      refresh_next_event();
      serve_interrupts();
    }
    refresh_next_event();
  }
  // A handler may have carried the clock beyond t already: with t at 130 and a handler that ran
  // from 120 to 195, it stays at 195.
  now_ = std::max(now_, t);
  refresh_next_event();
}

void SoftwarePc::fire_retrace() {
  vga_.latch_display_start();
  // The first retrace hands over frame 0 and leaves the count at 1. Counting before the hand-over
  // makes retrace_start(frames_) the next retrace.
  const std::uint64_t number = frames_++;
  refresh_next_event();
  if (sink_) hand_over_frame(number);
  // Only after the hand-over, because the sink is given a pointer to this timeline.
  dac_timeline_.clear();
  if (activity_) activity_->begin_frame(vga_, now_);
}

// The front-end's call, with the key bytes it sends held until it returns
// (and dropped if it stops the run by throwing).
void SoftwarePc::hand_over_frame(std::uint64_t number) {
  struct Firing {
    SoftwarePc& machine;
    explicit Firing(SoftwarePc& p) : machine(p) { machine.firing_retrace_ = true; }
    // As a destructor this also runs when the sink throws; otherwise later key bytes would be held
    // for good.
    ~Firing() { machine.firing_retrace_ = false; }
  };
  // A call that threw skipped the clearing below, so its bytes go here.
  held_key_bytes_.clear();
  {
    const Firing firing(*this);
    sink_->on_display_frame(DisplayFrame(vga_, number, raster_ ? &dac_timeline_ : nullptr), line_);
  }
  for (const std::uint8_t byte : held_key_bytes_) keyboard_.enqueue(byte, now_);
  held_key_bytes_.clear();
  refresh_next_event();
}

void SoftwarePc::set_watched(bool on) {
  // Switching on while already watched starts a fresh record from this moment.
  activity_ = on ? std::make_unique<FrameActivity>(vga_, now_) : nullptr;
  noting_writes_ = raster_ || on;
}

// out calls this before the write reaches its device, so the DAC slot and the CRTC index seen here
// are the ones the write is about to use.
void SoftwarePc::note_write(std::uint16_t port, std::uint8_t value) {
  if (raster_) note_dac_write(port, value);
  if (!activity_) return;
  if (port == vga_port::kDacData) {
    activity_->dac_written(now_, vga_.dac_write_slot());
  } else if (port == vga_port::kCrtcData &&
             (vga_.crtc_index() == kCrtcStartHigh || vga_.crtc_index() == kCrtcStartLow)) {
    activity_->start_written(now_, vga_.crtc_index(), value);
  }
}

void SoftwarePc::note_dac_write(std::uint16_t port, std::uint8_t value) {
  if (port == vga_port::kDacData) {
    const std::uint16_t slot = vga_.dac_write_slot();
    // vga_.dac still holds the old value, so both sides of the change are kept. A DAC component
    // has six bits: FFh is recorded as 3Fh.
    dac_timeline_.record(now_, slot, vga_.dac[slot], value & 0x3F);
  } else if (port == vga_port::kPelMask) {
    dac_timeline_.record(now_, kPelMaskSlot, vga_.pel_mask, value);
  }
}

void SoftwarePc::serve_interrupts() {
  // Loops because another byte may be waiting when a handler returns. serving_ prevents nesting
  // even if the handler executes sti.
  while (interrupt_flag_ && !serving_ && keyboard_.interrupt_requested() && pic_.can_serve(kKeyboardIrq)) {
    keyboard_.acknowledge_interrupt();
    pic_.begin_service(kKeyboardIrq);
    // Vector 9 lies at 24h, with the offset word first and the segment word at 26h. If no routine
    // was placed at that address, the interrupt is still acknowledged but nothing runs.
    const FarPointer vector{read_low_word(kKeyboardVector * 4u + 2), read_low_word(kKeyboardVector * 4u)};
    const auto routine = routines_.find(vector.linear());
    // The handler runs with interrupts disabled; its IRET restores the flag.
    serving_ = true;
    interrupt_flag_ = false;
    // The handler may change what the interrupted loop is reading, so that loop's next read must
    // not count as a repeat; the same holds after the handler.
    end_poll();
    if (activity_) activity_->key_delivered(now_, keyboard_.current_byte());
    if (routine != routines_.end()) routine->second();
    interrupt_flag_ = true;
    serving_ = false;
    end_poll();
  }
}

Tick SoftwarePc::next_change_of_at(std::uint16_t port, std::uint8_t mask, Tick t) {
  // Key bytes and retraces are events; between them only the beam moves.
  return port == vga_port::kInputStatus1 ? next_status_change(t, mask) : kNever;
}

// Bits of `expected` outside `mask` can never match, and the loop would not end.
std::uint8_t SoftwarePc::poll_until(std::uint16_t port, std::uint8_t mask, std::uint8_t expected) {
  const bool beam_wait = activity_ && port == vga_port::kInputStatus1;
  if (beam_wait) activity_->wait_began(now_, mask & kStatusVerticalRetrace ? WaitKind::retrace : WaitKind::display);
  for (;;) {
    end_poll();  // this loop does its own jumping
    const Tick read_at = now_;
    const std::uint8_t value = in(port);
    if ((value & mask) == expected) {
      if (beam_wait) activity_->wait_ended(now_);
      return value;
    }
    // The next read that can answer differently: measured from the moment
    // of this read, so that no edge is jumped over.
    const Tick next =
        std::min({next_change_of_at(port, mask, read_at), retrace_start(frames_), keyboard_.next_byte_time()});
    // With a read at 1000 costing 25 and an edge at 1010, next is already past at 1025, so the
    // port is read again at once.
    if (next > now_) advance_to(next);
  }
}

std::uint8_t SoftwarePc::read_bus(std::uint16_t port) {
  switch (port) {
    // Bit 1 stands for IRQ 1, the keyboard's request line.
    case port::kPicCommand: return pic_.read_command(keyboard_.has_unread_byte() ? 0x02 : 0x00);
    case port::kPicMask: return pic_.mask();
    case port::kKeyboardData: {
      const std::uint8_t byte = keyboard_.read_data(now_);
      refresh_next_event();  // a read lets the next byte come
      return byte;
    }
    case port::kSystemControlB: return keyboard_.port_b();
    case port::kCmosIndex: return cmos_.read_index();
    case port::kCmosData: return cmos_.read_data();
    default: return VgaAdapter::decodes_port(port) ? vga_.read_port(port, now_) : 0xFF;
  }
}

std::uint8_t SoftwarePc::in(std::uint16_t port) {
  const std::uint8_t value = read_bus(port);
  // The DAC's data port moves on with every read: its answers never repeat.
  const bool repeated = polled_port_ == port && polled_value_ == value && port != vga_port::kDacData;
  if (repeated) {
    // Interrupt handlers run during the jump clear the poll, as any other
    // operation does.
    const Tick next =
        std::min({next_change_of_at(port, 0xFF, now_), retrace_start(frames_), keyboard_.next_byte_time()});
    advance_to(std::max(now_ + charges_.port, next));
  } else {
    // Noted before the time is spent, so that a handler run by spend can still end the poll.
    polled_port_ = port;  // a poll's repeated reads store nothing
    polled_value_ = value;
    spend(charges_.port);
  }
  return value;
}

void SoftwarePc::write_system_port(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case port::kPicCommand: pic_.write_command(value); break;
    case port::kPicMask: pic_.write_mask(value); break;
    case port::kSystemControlB: keyboard_.write_port_b(value); break;
    case port::kCmosIndex: cmos_.write_index(value); break;
    case port::kCmosData: cmos_.write_data(value); break;
    default: break;  // nothing listens there
  }
}

std::uint8_t SoftwarePc::read_text(std::uint16_t offset) {
  end_poll();
  // The window is 32 KiB and offsets wrap in it: 8002h reads the same byte as 0002h.
  const std::uint8_t value = vga_.read_memory(kTextWindow + (offset & 0x7FFFu));
  if (charges_.text_read) spend(charges_.text_read);
  return value;
}

void SoftwarePc::write_text(std::uint16_t offset, std::uint8_t value) {
  end_poll();
  vga_.write_memory(kTextWindow + (offset & 0x7FFFu), value);
  if (charges_.text_write) spend(charges_.text_write);
}

void SoftwarePc::cli() {
  end_poll();
  interrupt_flag_ = false;
}

void SoftwarePc::sti() {
  end_poll();
  interrupt_flag_ = true;
  // A byte that arrived while the flag was down is served here, before sti returns.
  serve_interrupts();
}

void SoftwarePc::place_routine(FarPointer where, std::function<void()> routine) {
  // A second routine at the same linear address replaces the first. The interrupt vector is not
  // touched; it has to be set separately.
  routines_[where.linear()] = std::move(routine);
}

}  // namespace unchained::platform
