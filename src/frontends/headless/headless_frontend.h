#pragma once
// The headless front-end: no window; virtual time as fast as the host can,
// bit for bit repeatable, or paced to the wall clock with --realtime. After
// the program's end it goes on for as much of the tail (--tail, two seconds
// by default) as its outputs ask for: all of it into a recording, up to the
// last shot named in it otherwise; with neither, the run ends there.

#include <optional>

#include "frontends/common/frontend.h"
#include "frontends/common/wall_clock_pacer.h"

namespace unchained::frontends {

class HeadlessFrontEnd final : public FrontEnd {
 public:
  explicit HeadlessFrontEnd(const RunOptions& options);

 protected:
  void present(const platform::DisplayFrame& frame, platform::KeyboardLine& keyboard) override;
  Tail tail() const override { return {frames_wanted_after_end(), false}; }

 private:
  std::optional<WallClockPacer> pacer_;
};

}  // namespace unchained::frontends
