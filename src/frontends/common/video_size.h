#pragma once
// The size of a video recording's pictures (--record-size). The default is
// 4:3 and a whole multiple of every frame's rows and of the graphics
// frames' columns: a graphics pixel is exactly 5 x 6 of its pixels, a text
// row exactly 3 lines.

#include "platform/vga/display_aspect.h"

namespace unchained::frontends {

struct VideoSize {
  int width;
  int height;
  bool operator==(const VideoSize&) const = default;
};

inline constexpr VideoSize kDefaultVideoSize{1600,
                                             1600 * platform::kDisplayAspect.height / platform::kDisplayAspect.width};

}  // namespace unchained::frontends
