/*
 * Gets a past frame again by running the machine from its start with the logged keys. The live
 * options are copied with their outputs and limits removed, and a front-end ignores frames until
 * the target, stores what is wanted of it and ends the run by throwing HostStop. The caller gets
 * what was stored, or nothing if the run ended earlier.
 */
#include "frontends/common/replay.h"

#include <algorithm>
#include <memory>

#include "frontends/common/frontend.h"
#include "frontends/common/machine_run.h"

namespace unchained::frontends {

std::vector<ScriptedKey> KeyLog::keys() const {
  std::vector<ScriptedKey> all = scripted_;
  all.insert(all.end(), live_.begin(), live_.end());
  // The sort must be stable: scripted keys were put in first, so at an equal frame they stay ahead
  // of live ones, and each group keeps its own order. Scripted A at 5 and B at 9 with live C at 5
  // give A, C, B.
  std::stable_sort(all.begin(), all.end(),
                   [](const ScriptedKey& a, const ScriptedKey& b) { return a.frame < b.frame; });
  return all;
}

namespace {

// The caller's picture, lent to the replay's front-end for the run.
class LentPicture final : public FramePicture {
 public:
  explicit LentPicture(FramePicture& picture) : picture_(picture) {}
  void capture(const platform::DisplayFrame& frame, const platform::RgbImage& display,
               const platform::SoftwarePc& machine, const Intro& intro) override {
    picture_.capture(frame, display, machine, intro);
  }
  void compose(platform::RgbImage& out) override { picture_.compose(out); }

 private:
  // Not owned: the front-end is handed this wrapper, and the caller's picture must outlive the
  // run.
  FramePicture& picture_;
};

// The live run's options with nothing shown, written or bounded.
RunOptions replay_options(const RunOptions& live, const std::vector<ScriptedKey>& keys) {
  RunOptions options = live;
  options.headless = true;
  options.realtime = false;
  // Replaces the live run's scripted keys rather than adding to them, as a KeyLog's list already
  // contains those.
  options.keys = keys;
  options.shots.clear();
  options.record_dir.reset();
  options.record_video.reset();
  options.timing_log.reset();
  options.frame_limit.reset();
  options.exit_at_end = false;
  return options;
}

class ReplayFrontEnd final : public FrontEnd {
 public:
  ReplayFrontEnd(const RunOptions& options, std::uint64_t target) : FrontEnd(options), target_(target) {}
  std::optional<ReplayedFrame> result;

 protected:
  void present(const platform::DisplayFrame& frame, platform::KeyboardLine&) override {
    if (frame.number() < target_) return;
    // Everything is stored before the throw, since nothing after it in this run would be reached.
    ReplayedFrame& r = result.emplace();
    r.number = frame.number();
    r.display = pixels(frame);
    // Left empty when no picture was lent.
    if (picture()) r.picture = output_pixels(frame);
    r.state = intro()->view().state;
    r.keys = intro()->view().keys;
    throw platform::HostStop{0};
  }
  // DOS's prompt goes on until the frame comes.
  Tail tail() const override { return {.frames = target_ + 1, .until_key = false}; }

 private:
  std::uint64_t target_;
};

}  // namespace

std::optional<ReplayedFrame> replay_frame(const RunOptions& options, const std::vector<ScriptedKey>& keys,
                                          std::uint64_t n, FramePicture* picture) {
  const RunOptions replaying = replay_options(options, keys);
  ReplayFrontEnd front_end(replaying, n);
  if (picture) front_end.show_picture(std::make_unique<LentPicture>(*picture));
  run_machine(replaying, {}, front_end);
  // Moved explicitly, because a member of a local object would otherwise be copied, images
  // included.
  return std::move(front_end.result);
}

}  // namespace unchained::frontends
