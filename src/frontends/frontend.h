#pragma once
// What every front-end does with a display frame, whatever presents it:
// scripted key bytes, PNG shots, frame recording and the frame bound. The
// presenting itself (a window, pacing to the wall clock) is the subclass's.

#include <cstddef>
#include <set>
#include <vector>

#include "frontends/run_options.h"
#include "platform/frame_sink.h"

namespace unchained::frontends {

// The run has been stopped by the --frames bound.
inline constexpr int kExitFrameLimit = 3;

class FrontEnd : public platform::FrameSink {
 public:
  explicit FrontEnd(const RunOptions& options);

  void on_display_frame(const platform::DisplayFrame& frame, platform::KeyboardLine& keyboard) final;

  // Shots whose frame never came, for the closing message.
  std::vector<Shot> missed_shots() const;
  std::uint64_t frames_seen() const { return frames_seen_; }

 protected:
  virtual void present(const platform::DisplayFrame& frame, platform::KeyboardLine& keyboard) = 0;
  // The frame's pixels, rendered at most once per frame.
  const platform::RgbImage& pixels(const platform::DisplayFrame& frame);

 private:
  const RunOptions& options_;
  std::size_t next_key_ = 0;
  std::set<std::size_t> shots_taken_;
  std::uint64_t frames_seen_ = 0;
  platform::RgbImage image_;
  std::uint64_t rendered_frame_ = ~std::uint64_t{0};
};

}  // namespace unchained::frontends
