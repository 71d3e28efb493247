#pragma once
// The water under the frame: rows 155-198 of the page being drawn become an
// upside-down copy of the rows above, squeezed row by row by the ripple
// table, whose starting point moves every third frame.

#include "content/intro_content.h"
#include "platform/pc_operations.h"
#include "shared/planar_page.h"
#include "shared/show_state.h"

namespace unchained {

class WaterReflection {
 public:
  static constexpr unsigned kRows = 44;
  static constexpr std::uint16_t kFirstRowOffset = planar::kRowBytes * 155;
  static constexpr std::uint8_t kRippleFrames = 3;

  WaterReflection(platform::PcOperations& pc, ShowState& state, const IntroContent& content)
      : pc_(pc), state_(state), content_(content) {}

  void draw_reflection();

 private:
  platform::PcOperations& pc_;
  ShowState& state_;
  const IntroContent& content_;
};

}  // namespace unchained
