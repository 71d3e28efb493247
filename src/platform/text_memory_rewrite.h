#pragma once
// SoftwarePc::rewrite_text_run: the loader's morph loop over text memory,
// a read and perhaps a write per byte, with the clock and the adapter's
// state kept in locals across the run. The bytes that end before the next
// event (a retrace, a key byte) are done at once, even if every one of
// them is written; the byte during which one happens is done as the single
// operations do it, so frames see text memory as they did byte by byte.

#include <algorithm>

#include "platform/software_pc.h"

namespace unchained::platform {

template <typename Routine>
void SoftwarePc::rewrite_text_run(std::uint16_t offset, std::size_t count, Routine routine) {
  const Tick read_cost = charges_.step + charges_.text_read;
  const Tick write_cost = charges_.step + charges_.text_write;
  std::size_t done = 0;
  while (done < count) {
    const auto first = static_cast<std::uint16_t>(offset + done);
    const std::uint32_t a = first & (kTextWindowBytes - 1u);  // the window repeats every 32 KiB
    // In bulk where a write reaches only the plane its read came from, so
    // that writing back the byte read changes nothing: no branch on it.
    const bool bulk = vga_.plain_text() && vga_.plain_text_access().writes_back_reads();
    const std::size_t fit =
        bulk ? run_fit(read_cost + write_cost, std::min<std::size_t>(count - done, kTextWindowBytes - a)) : 0;
    if (fit == 0) {
      done++;
      routine_step();
      const std::uint8_t read = read_text(first);
      const std::uint8_t value = routine(first, read);
      if (value == read) continue;
      routine_step();
      write_text(first, value);
      continue;
    }
    end_poll();
    const VgaAdapter::PlainText text = vga_.plain_text_access();
    // Text bytes 2k and 2k + 1 are the read planes' bytes of plane offset
    // 2k: side by side, a pair in every eight bytes of the planes.
    std::uint8_t* const bytes = reinterpret_cast<std::uint8_t*>(text.planes->data()) + text.read_plane;
    const auto to_offset = static_cast<std::uint16_t>(first - a);
    std::size_t writes = 0;
    auto one_byte = [&](std::uint32_t b, std::uint8_t& byte) {
      const std::uint8_t value = routine(static_cast<std::uint16_t>(to_offset + b), byte);
      writes += value != byte;
      byte = value;
    };
    const std::uint32_t last = a + static_cast<std::uint32_t>(fit - 1);
    std::uint32_t b = a;
    if (b & 1 && b < last) one_byte(b, bytes[(b - 1) * kPlanes + 1]), ++b;
    for (; b + 1 < last; b += 2) {
      std::uint8_t* const pair = bytes + b * kPlanes;
      one_byte(b, pair[0]);
      one_byte(b + 1, pair[1]);
    }
    for (; b < last; ++b) one_byte(b, bytes[(b & ~1u) * kPlanes + (b & 1)]);
    vga_.latch(text, last);  // the latches as the run's last read leaves them
    one_byte(last, bytes[(last & ~1u) * kPlanes + (last & 1)]);
    now_ += read_cost * fit + write_cost * writes;
    done += fit;
  }
}

}  // namespace unchained::platform
