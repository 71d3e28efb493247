#include "frontends/common/png_folder.h"

#include <cstdio>
#include <utility>

#include "frontends/common/output_file.h"

namespace unchained::frontends {

namespace {

// A few frames a thread in hand: each thread has the next to take up while
// the one that is due is written.
constexpr std::size_t kFramesPerThread = 2;

}  // namespace

PngFolder::PngFolder(std::string folder, bool square_pixels, unsigned threads)
    : folder_(std::move(folder)),
      square_pixels_(square_pixels),
      pool_(
          threads, kFramesPerThread * threads + 1,
          [this](const platform::RgbImage& image, std::string& bytes) {
            bytes = png_bytes(image, pixel_density(image, square_pixels_));
          },
          [this](std::uint64_t number, const std::string& bytes) {
            OutputFile file(path_of(number));
            file.write(bytes);
            file.commit();
          }) {}

std::string PngFolder::path_of(std::uint64_t number) const {
  char name[32];
  std::snprintf(name, sizeof name, "/frame-%06llu.png", static_cast<unsigned long long>(number));
  return folder_ + name;
}

}  // namespace unchained::frontends
