// The processor's string instructions over video memory and ports, served
// as one operation over a run of bytes. Each byte costs the virtual time
// the program's loop of single operations spent on it, so the clock, the
// frames and the interrupts fall where they fell byte by byte: the bytes
// that end before the next event (a retrace, a key byte) are done at once,
// the byte during which one happens is done as the single operations do it.

#include <algorithm>

#include "platform/software_pc.h"

namespace unchained::platform {

namespace {
constexpr std::size_t kSegmentBytes = 0x10000;  // offsets wrap within the segment
}

std::size_t SoftwarePc::run_fit(Tick per_item, std::size_t count) const {
  if (per_item == 0) return count;  // the single operations would not look at the clock
  if (now_ >= next_event_) return 0;
  return static_cast<std::size_t>(std::min<Tick>(count, (next_event_ - now_ - 1) / per_item));
}

void SoftwarePc::write_video_run(std::uint16_t offset, std::span<const std::uint8_t> bytes) {
  const Tick per_byte = charges_.step + charges_.video_write;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto at = static_cast<std::uint16_t>(offset + done);
    const std::size_t fit = run_fit(per_byte, std::min(bytes.size() - done, kSegmentBytes - at));
    if (fit == 0) {
      routine_step();
      write_video(at, bytes[done++]);
      continue;
    }
    end_poll();
    vga_.write_memory_run(at, bytes.subspan(done, fit));
    now_ += per_byte * fit;
    done += fit;
  }
}

void SoftwarePc::copy_video_run(std::uint16_t from, std::uint16_t to, std::size_t count) {
  const Tick per_byte = 2 * charges_.step + charges_.video_read + charges_.video_write;
  std::size_t done = 0;
  while (done < count) {
    const auto source = static_cast<std::uint16_t>(from + done);
    const auto target = static_cast<std::uint16_t>(to + done);
    const std::size_t fit = run_fit(per_byte, std::min({count - done, kSegmentBytes - source, kSegmentBytes - target}));
    if (fit == 0) {
      routine_step();
      const std::uint8_t value = read_video(source);
      routine_step();
      write_video(target, value);
      ++done;
      continue;
    }
    end_poll();
    vga_.copy_memory_run(source, target, fit);
    now_ += per_byte * fit;
    done += fit;
  }
}

void SoftwarePc::out_run(std::uint16_t port, std::span<const std::uint8_t> bytes) {
  // What the PC notes of a write (raster, an inspector) and the interrupt
  // controller's ports are left to out().
  const bool plain = !noting_writes_ && VgaAdapter::decodes_port(port);
  std::size_t done = 0;
  while (done < bytes.size()) {
    // out() looks at the clock even when a port access costs nothing.
    const bool overdue = charges_.port == 0 && now_ >= next_event_;
    const std::size_t fit = plain && !overdue ? run_fit(charges_.port, bytes.size() - done) : 0;
    if (fit == 0) {
      out(port, bytes[done++]);
      continue;
    }
    end_poll();
    vga_.write_port_run(port, bytes.subspan(done, fit));
    now_ += charges_.port * fit;
    done += fit;
  }
}

}  // namespace unchained::platform
