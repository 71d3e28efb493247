#pragma once
// The shape of the picture on a VGA monitor: every mode, whatever its
// pixels, is stretched over the same 4:3 tube. Whoever shows or stores a
// frame (a window, a terminal, a video, a PNG's pixel aspect) shapes it by
// this.

namespace unchained::platform {

struct DisplayAspect {
  int width;
  int height;
};

inline constexpr DisplayAspect kDisplayAspect{4, 3};

}  // namespace unchained::platform
