#pragma once
// A recording into a folder of PNG files, DIR/frame-NNNNNN.png, encoded on
// a pool of threads (as many as the process may use cores) while the run
// goes on, and written in frame order, each whole or not at all: the folder
// holds every frame up to some frame and none after it, whenever the run
// stops. The bytes are the ones write_png makes for the same frame.

#include <cstdint>
#include <string>

#include "frontends/common/frame_pool.h"
#include "frontends/common/png_writer.h"
#include "platform/vga/rgb_image.h"

namespace unchained::frontends {

class PngFolder {
 public:
  // Into `folder`, which exists. Each frame with the pixel aspect that
  // shows it at 4:3, or with square pixels (a picture of the machine).
  PngFolder(std::string folder, bool square_pixels, unsigned threads = usable_cores());

  // Takes frame `number`; throws OutputFailed for a frame before it that
  // could not be written (naming it), once, and then takes no more.
  void add(std::uint64_t number, const platform::RgbImage& image) { pool_.add(number, image); }
  // Waits until every frame taken is written; throws OutputFailed for the
  // first that could not be, unless add() has.
  void finish() { pool_.finish(); }

  // The file frame `number` is written to.
  std::string path_of(std::uint64_t number) const;

 private:
  std::string folder_;
  bool square_pixels_;
  FramePool pool_;  // last: its threads end before the rest goes
};

}  // namespace unchained::frontends
