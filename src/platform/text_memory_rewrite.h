#pragma once
// SoftwarePc::rewrite_text_run: the loader's morph loop over text memory,
// a read and perhaps a write per byte, with the clock and the adapter's
// state kept in locals across the run. The bytes that end before the next
// event (a retrace, a key byte) are read at once into the program's memory,
// rewritten there and written back, even if every one of them is written;
// the byte during which an event happens is done as the single operations
// do it, so frames see text memory as they did byte by byte.

#include <algorithm>

#include "platform/software_pc.h"

namespace unchained::platform {

template <typename Routine>
void SoftwarePc::rewrite_text_run(std::uint16_t offset, std::size_t count, Routine routine) {
  const Tick read_cost = charges_.step + charges_.text_read;
  const Tick write_cost = charges_.step + charges_.text_write;
  // In bulk where a write reaches only the plane its read came from, so
  // that writing back the byte read changes nothing. The adapter can be
  // reprogrammed only from an interrupt, at an event, which a bulk run
  // ends before.
  const auto in_bulk = [this] { return vga_.plain_text() && vga_.plain_text_access().writes_back_reads(); };
  bool bulk = in_bulk();
  std::size_t done = 0;
  while (done < count) {
    const auto first = static_cast<std::uint16_t>(offset + done);
    const std::uint32_t a = first & (kTextWindowBytes - 1u);  // the window repeats every 32 KiB
    const std::size_t fit =
        bulk ? run_fit(read_cost + write_cost, std::min<std::size_t>(count - done, kTextWindowBytes - a)) : 0;
    if (fit == 0) {
      routine_step();
      std::uint8_t byte = read_text(first);
      const std::uint8_t read = byte;
      routine(first, std::span<std::uint8_t>(&byte, 1));
      if (byte != read) {
        routine_step();
        write_text(first, byte);
      }
      ++done;
      bulk = in_bulk();
      continue;
    }
    end_poll();
    const VgaAdapter::PlainText text = vga_.plain_text_access();
    const std::span<std::uint8_t> bytes(text_run_.data(), fit);
    const std::span<std::uint8_t> read(text_run_read_.data(), fit);
    text.read_run(a, read);
    std::copy(read.begin(), read.end(), bytes.begin());
    routine(first, bytes);
    // The latches as the run's last read leaves them: after the writes
    // before it, before its own.
    const std::uint32_t last = a + static_cast<std::uint32_t>(fit - 1);
    std::size_t writes = text.write_back_changes(a, read.first(fit - 1), bytes.first(fit - 1));
    vga_.latch(text, last);
    writes += text.write_back_changes(last, read.last(1), bytes.last(1));
    now_ += read_cost * fit + write_cost * writes;
    done += fit;
  }
}

}  // namespace unchained::platform
