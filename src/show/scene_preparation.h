#pragma once
// Turns the adapter from the text screen into the show's display and lays
// down everything the frames only modify afterwards: the unchained mode, a
// black palette, the scroller's empty strip, and the picture with its
// backdrop gradient in both pages.

#include "content/intro_content.h"
#include "control/show_state.h"
#include "platform/platform.h"

namespace unchained {

class ScenePreparation {
 public:
  static constexpr unsigned kGradientRows = 159;  // rows 0..158 get entries 96..254
  static constexpr std::uint8_t kGradientBase = 96;
  static constexpr std::uint8_t kStripFill = 0x16;

  ScenePreparation(platform::Platform& pc, ShowState& state, IntroContent& content)
      : pc_(pc), state_(state), content_(content) {}

  void prepare_scene();
  void enter_unchained_mode();
  void black_out_palette();
  void fill_strip();
  void paint_backdrop_gradient();
  void copy_picture_to_pages();

 private:
  platform::Platform& pc_;
  ShowState& state_;
  IntroContent& content_;
};

}  // namespace unchained
