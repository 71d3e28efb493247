// Writes the README's pictures of the timing marker on each machine class
// into the folder named: raster-CLASS.png, 64 pixels by 80 scan lines of a
// raster frame of the show around the marker's blip (a single scan line,
// too thin to see in a whole frame at the README's size), shown at 4:3 as
// every frame is. The frame is the show's, fully faded in, on a picture
// cleared to colour 0 (marker_scene.h), so the blip shows on every pixel
// the beam passes while it lasts.
//
//   raster_figures docs

#include <algorithm>
#include <cstdio>
#include <string>

#include "frontends/common/png_writer.h"
#include "marker_scene.h"

namespace {

using unchained::platform::RgbImage;

constexpr int kCropWidth = 64;
constexpr int kCropLines = 80;

// The part of `frame` around the first pixel of the marker's colour, which
// sits a quarter of the way across and half way down.
RgbImage around_blip(const RgbImage& frame) {
  const std::uint32_t blue = RgbImage::rgb(0, 0, unchained::platform::widen_dac(50));
  const auto at = std::find(frame.pixels.begin(), frame.pixels.end(), blue);
  const int index = at == frame.pixels.end() ? 0 : static_cast<int>(at - frame.pixels.begin());
  const int left = std::clamp(index % frame.width - kCropWidth / 4, 0, frame.width - kCropWidth);
  const int top = std::clamp(index / frame.width - kCropLines / 2, 0, frame.height - kCropLines);
  RgbImage crop{kCropWidth, kCropLines, {}};
  for (int y = 0; y < kCropLines; ++y)
    for (int x = 0; x < kCropWidth; ++x)
      crop.pixels.push_back(frame.pixels[static_cast<std::size_t>((top + y) * frame.width + left + x)]);
  return crop;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: raster_figures FOLDER\n");
    return 2;
  }
  for (const auto& machine : unchained::platform::kMachineClasses) {
    unchained::testing::MarkerScene scene(machine.id);
    scene.state().FadeLevel = 63;
    const std::string path = std::string(argv[1]) + "/raster-" + std::string(machine.name) + ".png";
    unchained::frontends::write_png(path, around_blip(scene.frame_after(40).image));
    std::printf("%s\n", path.c_str());
  }
  return 0;
}
