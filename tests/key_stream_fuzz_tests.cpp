// The key-stream fuzzer over a fixed list of seeds (key_stream_fuzz.h):
// whatever bytes come, at whatever time, the run goes on to its bound
// without a fault (the sanitizer build finds the memory and undefined
// ones), the program ends only by its own finish with its report, the
// loader never ends without an Escape release, and a stream run twice
// runs the same. bench/key_fuzz.sh runs as many more seeds as asked.

#include <gtest/gtest.h>

#include "key_stream_fuzz.h"

namespace unchained::testing {
namespace {

constexpr std::uint32_t kStreams = 300;
constexpr std::uint64_t kFrames = 400;

TEST(KeyStreamFuzzTest, NoKeyStreamBreaksTheRunAndOnlyTheProgramsOwnFinishEndsIt) {
  std::uint32_t ended = 0;
  for (std::uint32_t seed = 1; seed <= kStreams; ++seed) {
    const KeyStream stream = make_key_stream(seed, kFrames);
    const StreamRun run = run_key_stream(stream);
    for (const std::string& fault : stream_faults(stream, run)) ADD_FAILURE() << "seed " << seed << ": " << fault;
    if (run.program_ended) ++ended;
    if (seed % 16 == 0) {
      const StreamRun again = run_key_stream(stream);
      EXPECT_EQ(again.signature, run.signature) << "seed " << seed << " ran differently the second time";
      EXPECT_EQ(again.console, run.console) << "seed " << seed;
    }
  }
  // The streams reach every part of the run: the show, the end and the
  // prompt after it, and a loader or show still going at the bound.
  EXPECT_GT(ended, kStreams / 4);
  EXPECT_LT(ended, kStreams * 3 / 4);
}

}  // namespace
}  // namespace unchained::testing
