// A run of a plain text mode's window as one read each and one write back
// each. Text bytes 2k and 2k + 1 are the read map's pair of plane offset
// 2k, side by side: a pair in every eight bytes of the planes, which these
// loops move between the planes and bytes in a row.

#include <algorithm>
#include <cstring>

#include "platform/vga/vga_adapter.h"

namespace unchained::platform {

namespace {
constexpr std::size_t kPairStride = 2 * kPlanes;  // the bytes of the two plane offsets of one pair
constexpr std::size_t kBlockPairs = 8;            // pairs compared at once before they are written back

// Counted in blocks whose count fits a byte, which the compiler makes a
// byte's work per byte.
std::size_t bytes_changed(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after) {
  constexpr std::size_t kCountBlock = 255;
  std::size_t changed = 0;
  for (std::size_t from = 0; from < before.size(); from += kCountBlock) {
    const std::size_t to = std::min(before.size(), from + kCountBlock);
    std::uint8_t in_block = 0;
    for (std::size_t i = from; i < to; ++i) in_block = static_cast<std::uint8_t>(in_block + (before[i] != after[i]));
    changed += in_block;
  }
  return changed;
}

// A pair moved as one 16-bit word: the loops then need half the moves.
void copy_pair(std::uint8_t* to, const std::uint8_t* from) { std::memcpy(to, from, 2); }

void store_pairs(std::uint8_t* pairs, const std::uint8_t* from, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) copy_pair(pairs + kPairStride * k, from + 2 * k);
}
}  // namespace

void VgaAdapter::PlainText::read_run(std::uint32_t a, std::span<std::uint8_t> into) const {
  if (into.empty()) return;
  const std::uint8_t* pairs = reinterpret_cast<const std::uint8_t*>(planes) + (a & ~1u) * kPlanes + read_plane;
  std::uint8_t* to = into.data();
  std::size_t left = into.size();
  if (a & 1) {
    *to++ = pairs[1];
    pairs += kPairStride;
    --left;
  }
  const std::size_t whole = left / 2;
  for (std::size_t k = 0; k < whole; ++k) copy_pair(to + 2 * k, pairs + kPairStride * k);
  if (left & 1) to[2 * whole] = pairs[kPairStride * whole];
}

std::size_t VgaAdapter::PlainText::write_back_changes(std::uint32_t a, std::span<const std::uint8_t> read,
                                                      std::span<const std::uint8_t> bytes) const {
  const std::size_t written = bytes_changed(read, bytes);
  if (written == 0) return 0;
  std::size_t i = 0;
  if (a & 1) {
    write_back(a, bytes[0]);  // written again if unchanged, which changes nothing
    i = 1;
  }
  // Blocks of pairs, each stored whole if any of its bytes changed.
  constexpr std::size_t kBlockBytes = 2 * kBlockPairs;
  std::uint8_t* const pairs = reinterpret_cast<std::uint8_t*>(planes) + read_plane;
  for (; i + kBlockBytes <= bytes.size(); i += kBlockBytes) {
    const std::uint8_t* const from = bytes.data() + i;
    if (std::equal(from, from + kBlockBytes, read.data() + i)) continue;
    store_pairs(pairs + (a + i) * kPlanes, from, kBlockPairs);
  }
  for (; i < bytes.size(); ++i) write_back(static_cast<std::uint32_t>(a + i), bytes[i]);
  return written;
}

}  // namespace unchained::platform
