#pragma once
// Seeded random key streams run through a fresh PC and the intro, as a
// front-end would send them, from the loader screen through the show to
// the DOS prompt after the end: named keys' makes and breaks (E0h-prefixed
// ones, Print Screen and Pause among them), a make and its break in one
// frame, bursts, bare bytes (00h and FFh, lone E0h and E1h prefixes), the
// keys the program reacts to and its chord, and events in the frames after
// the program has ended. Shared by the unit test (a fixed list of seeds,
// under the sanitizers in CI) and bench/key_fuzz.sh (as many as asked).

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "control/intro.h"
#include "frontends/common/exit_codes.h"
#include "frontends/common/run_options.h"
#include "frontends/common/run_start.h"
#include "platform/dos.h"
#include "platform/scan_codes.h"
#include "platform/software_pc.h"

namespace unchained::testing {

struct KeyStream {
  std::vector<frontends::ScriptedKey> keys;  // in frame order
  std::uint64_t frames = 0;                  // the run is stopped at this frame
};

inline KeyStream make_key_stream(std::uint32_t seed, std::uint64_t frames) {
  using platform::PcKey;
  std::mt19937 random(seed);
  const auto below = [&random](std::uint64_t n) {
    return std::uniform_int_distribution<std::uint64_t>(0, n - 1)(random);
  };
  const auto byte = [&below] { return static_cast<std::uint8_t>(below(256)); };
  const auto any_key = [&below] { return platform::kScanCodes[1 + below(platform::kPcKeyCount - 1)].key; };
  KeyStream stream{{}, frames};
  std::vector<std::uint8_t> bytes;
  // Sparse, middling or dense: a few events a second, one a frame, several.
  constexpr std::uint64_t kPerHundredFrames[] = {4, 100, 400};
  const std::uint64_t events = below(frames * kPerHundredFrames[below(3)] / 100 + 1);
  for (std::uint64_t e = 0; e < events; ++e) {
    // A quarter of the frames beyond the bound are never reached: events
    // after the end of the run, as a script may hold.
    const std::uint64_t frame = below(frames + frames / 4);
    bytes.clear();
    switch (below(20)) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4: platform::make_bytes(any_key(), bytes); break;
      case 5:
      case 6:
      case 7:
      case 8: platform::break_bytes(any_key(), bytes); break;
      case 9:
      case 10: {  // make and break in one frame
        const PcKey key = any_key();
        platform::make_bytes(key, bytes);
        platform::break_bytes(key, bytes);
        break;
      }
      case 11:
      case 12: bytes.push_back(byte()); break;
      case 13: bytes.push_back(below(2) ? 0x00 : 0xFF); break;
      case 14: bytes.push_back(below(2) ? 0xE0 : 0xE1); break;
      case 15:
      case 16: bytes.push_back(below(2) ? 0x01 : 0x81); break;  // Esc
      case 17: {                                                // the show's own keys
        constexpr PcKey kShowKeys[] = {PcKey::space, PcKey::kp_plus, PcKey::kp_minus};
        const PcKey key = kShowKeys[below(3)];
        if (below(2))
          platform::make_bytes(key, bytes);
        else
          platform::break_bytes(key, bytes);
        break;
      }
      case 18: {  // the loader's chord, Left Ctrl + W
        platform::make_bytes(PcKey::left_ctrl, bytes);
        platform::make_bytes(PcKey::w, bytes);
        if (below(2)) platform::break_bytes(PcKey::w, bytes);
        break;
      }
      default:  // a burst, more than the controller and the BIOS hold
        for (int i = 0; i < 24; ++i) bytes.push_back(byte());
        break;
    }
    for (const std::uint8_t b : bytes) stream.keys.push_back({frame, b});
  }
  std::stable_sort(stream.keys.begin(), stream.keys.end(),
                   [](const frontends::ScriptedKey& a, const frontends::ScriptedKey& b) { return a.frame < b.frame; });
  return stream;
}

// A front-end of the stream's: its keys at their frames, the run stopped
// at the stream's bound, a signature of the frames as they came.
class StreamSink final : public platform::FrameSink {
 public:
  explicit StreamSink(const KeyStream& stream) : stream_(stream) {}

  void on_display_frame(const platform::DisplayFrame& frame, platform::KeyboardLine& keyboard) override {
    const std::uint64_t n = frame.number();
    if (n >= stream_.frames) throw platform::HostStop{frontends::kExitFrameLimit};
    while (next_ < stream_.keys.size() && stream_.keys[next_].frame <= n) {
      if (stream_.keys[next_].frame == n) keyboard.send(stream_.keys[next_].byte);
      ++next_;
    }
    signature = (signature ^ (n << 1 | (frame.is_graphics() ? 1 : 0))) * 0x100000001B3ull;
  }

  std::uint64_t signature = 0xCBF29CE484222325ull;

 private:
  const KeyStream& stream_;
  std::size_t next_ = 0;
};

struct StreamRun {
  bool program_ended = false;
  int program_exit_code = -1;
  int stop_code = -1;  // the bound's, once the run reached it
  std::string console;
  std::uint64_t signature = 0;
};

// The stream through a fresh PC, as run_machine runs a front-end's: the
// program, then DOS at its prompt after it, until the stream's bound.
inline StreamRun run_key_stream(const KeyStream& stream) {
  StreamRun run;
  frontends::RunOptions options;
  options.headless = true;
  platform::SoftwarePc machine({.adapter = platform::AdapterKind::vga,
                                .console = [&run](std::string_view bytes) { run.console.append(bytes); }});
  StreamSink sink(stream);
  const platform::DosShell shell = frontends::start_run(machine, options, sink);
  Intro intro(machine);
  try {
    run.program_exit_code = intro.run();
    run.program_ended = true;
    platform::dos_return_to_shell(machine, shell);
    platform::dos_wait_at_prompt(machine);
  } catch (const platform::HostStop& stop) {
    run.stop_code = stop.exit_code;
  }
  run.signature = sink.signature;
  return run;
}

// What a run of the stream got wrong, if anything: it stopped before its
// bound (at the prompt, once the program had ended), the program ended
// other than by its own finish with its report, a report came from a
// program that had not ended, or the loader ended without an Escape release.
inline std::vector<std::string> stream_faults(const KeyStream& stream, const StreamRun& run) {
  std::vector<std::string> faults;
  if (run.stop_code != frontends::kExitFrameLimit) faults.push_back("the run stopped before its bound");
  const bool report = run.console.size() > 16 && run.console.compare(0, 2, "la") == 0 && run.console.find(" ip") == 7;
  if (run.program_ended && (run.program_exit_code != 0 || !report)) {
    faults.push_back("the program ended with code " + std::to_string(run.program_exit_code) + " and console \"" +
                     run.console.substr(0, 40) + "\"");
  }
  if (!run.program_ended && !run.console.empty()) faults.push_back("a report from a program that had not ended");
  const bool escape_released = std::any_of(stream.keys.begin(), stream.keys.end(), [&stream](const auto& key) {
    return key.byte == 0x81 && key.frame < stream.frames;
  });
  if (run.program_ended && !escape_released) faults.push_back("the loader ended without an Escape release");
  return faults;
}

}  // namespace unchained::testing
