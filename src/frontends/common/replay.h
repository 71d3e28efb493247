#pragma once
// Time control by replay. The PC is deterministic: a run is fixed by its
// options and by the key bytes sent at each frame's hand-over, so any past
// frame is had again exactly by running a fresh machine from the start
// with the same options and the same key bytes at the same frames, up to
// that frame. The live run's key bytes are logged as they are sent; a
// replay runs headless, as fast as the host can, shows and writes nothing,
// and stops at its frame.

#include <cstdint>
#include <optional>
#include <vector>

#include "frontends/common/frame_picture.h"
#include "frontends/common/run_options.h"
#include "platform/vga/rgb_image.h"
#include "shared/key_state_table.h"
#include "shared/show_state.h"

namespace unchained::frontends {

// Every key byte a run's machine is sent, with its frame, in the order
// sent: the scripted ones (--keys) first at each frame, as FrontEnd sends
// them, then those a front-end sends (the window's keys).
class KeyLog {
 public:
  explicit KeyLog(std::vector<ScriptedKey> scripted) : scripted_(std::move(scripted)) {}
  void sent(std::uint64_t frame, std::uint8_t byte) { live_.push_back({frame, byte}); }
  std::vector<ScriptedKey> keys() const;

 private:
  std::vector<ScriptedKey> scripted_;
  std::vector<ScriptedKey> live_;
};

struct ReplayedFrame {
  std::uint64_t number = 0;
  platform::RgbImage display;  // the frame's pixels
  platform::RgbImage picture;  // the picture of it, when one was asked for
  ShowState state;             // the program's, at the frame's hand-over
  KeyStateTable keys{};
};

// Frame `n` of a run of `options` whose machine was sent `keys`, and its
// picture by `picture` if given; nothing if the run ends before it.
std::optional<ReplayedFrame> replay_frame(const RunOptions& options, const std::vector<ScriptedKey>& keys,
                                          std::uint64_t n, FramePicture* picture = nullptr);

}  // namespace unchained::frontends
