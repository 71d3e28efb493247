#pragma once
// Turns the adapter from the text screen into the show's display and lays
// down everything the frames only modify afterwards: the unchained mode, a
// black palette, the scroller's empty strip, and the picture with its
// backdrop gradient in both pages.
//
// Of ShowState it writes only the two buffers, once: the WorkingPalette
// (black) and the ScrollStrip. The gradient is painted into the scene's
// own working copy of the picture; the loaded content stays as it was.

#include <cstddef>
#include <cstdint>

#include "content/intro_content.h"
#include "platform/pc_operations.h"
#include "shared/backdrop_gradient.h"
#include "shared/show_state.h"

namespace unchained {

class ScenePreparation {
 public:
  static constexpr std::uint8_t kStripFill = 0x16;
  static constexpr std::size_t kStripFillBytes = 64000;

  ScenePreparation(platform::PcOperations& pc, ShowState& state, const IntroContent& content)
      : pc_(pc), state_(state), picture_(content.Picture) {}

  void prepare_scene();
  void enter_unchained_mode();
  void black_out_palette();
  void fill_strip();
  void paint_backdrop_gradient();
  void copy_picture_to_pages();

  using Picture = decltype(IntroContent::Picture);

  // The picture as the pages take it: once painted, with its gradient.
  const Picture& picture() const { return picture_; }

 private:
  platform::PcOperations& pc_;
  ShowState& state_;
  Picture picture_;
};

}  // namespace unchained
