// key_stream_fuzz [FIRST_SEED [STREAMS [FRAMES]]]: the key-stream fuzzer
// (key_stream_fuzz.h) over as many seeds as asked, for bench/key_fuzz.sh;
// prints each fault with its seed, then what was run, and exits 1 if any
// stream found one.

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "key_stream_fuzz.h"

int main(int argc, char** argv) {
  using namespace unchained::testing;
  const auto number = [&](int i, unsigned long long fallback) {
    return argc > i ? std::strtoull(argv[i], nullptr, 10) : fallback;
  };
  const auto first = static_cast<std::uint32_t>(number(1, 1000));
  const auto streams = static_cast<std::uint32_t>(number(2, 1000));
  const std::uint64_t frames = number(3, 2000);
  const auto start = std::chrono::steady_clock::now();
  std::uint64_t events = 0;
  std::uint64_t frames_run = 0;
  std::uint32_t ended = 0;
  std::uint32_t faulty = 0;
  for (std::uint32_t seed = first; seed < first + streams; ++seed) {
    const KeyStream stream = make_key_stream(seed, frames);
    const StreamRun run = run_key_stream(stream);
    events += stream.keys.size();
    frames_run += frames;
    ended += run.program_ended ? 1 : 0;
    const auto faults = stream_faults(stream, run);
    for (const std::string& fault : faults) std::printf("seed %u: %s\n", seed, fault.c_str());
    faulty += faults.empty() ? 0 : 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "%u streams (seeds %u..%u) of %llu frames: %llu key bytes, %u ended by the program, %u with faults; "
      "%.1f s, %.0f frames/s\n",
      streams, first, first + streams - 1, static_cast<unsigned long long>(frames),
      static_cast<unsigned long long>(events), ended, faulty, seconds, static_cast<double>(frames_run) / seconds);
  return faulty == 0 ? 0 : 1;
}
