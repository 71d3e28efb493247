#pragma once
// The headless front-end: no window; virtual time as fast as the host can,
// bit for bit repeatable, or paced to the wall clock with --realtime.

#include <optional>

#include "frontends/common/frontend.h"
#include "frontends/common/wall_clock_pacer.h"

namespace unchained::frontends {

class HeadlessFrontEnd final : public FrontEnd {
 public:
  explicit HeadlessFrontEnd(const RunOptions& options);

 protected:
  void present(const platform::DisplayFrame& frame, platform::KeyboardLine& keyboard) override;

 private:
  std::optional<WallClockPacer> pacer_;
};

}  // namespace unchained::frontends
