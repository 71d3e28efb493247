#pragma once
// Recording to a video file (.mp4, .mkv, .webm) through ffmpeg: raw RGB
// frames go down a socket to an ffmpeg process at the display's exact
// rate, 25,175,000 / 359,200 (about 70.086) frames a second. Text frames
// (720 x 400), graphics frames (320 x 200) and raster frames (320 x 400)
// all become one 4:3 output size, 1600 x 1200, by nearest neighbour: a
// graphics pixel is exactly 5 x 6 output pixels, a text row exactly 3 lines,
// so the picture stays sharp and a change of mode needs no new stream.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/common/output_file.h"
#include "platform/vga/display_aspect.h"
#include "platform/vga/display_frame.h"

namespace unchained::frontends {

inline constexpr int kVideoWidth = 1600;
inline constexpr int kVideoHeight = kVideoWidth * platform::kDisplayAspect.height / platform::kDisplayAspect.width;

// Whether --record names a video file rather than a folder of PNGs.
bool is_video_file(std::string_view path);

// The full path of an executable file named `name` in the folders of
// `search_path` (PATH's form; empty entries skipped), or none.
std::optional<std::string> find_program(std::string_view name, std::string_view search_path);

// The arguments (after the program's name) that make ffmpeg read raw
// frames from standard input and write `path`.
std::vector<std::string> ffmpeg_arguments(const std::string& path);

// Frames of any size to kVideoWidth x kVideoHeight packed RGB, by nearest neighbour.
class FrameScaler {
 public:
  const std::vector<std::uint8_t>& scale(const platform::RgbImage& image);

 private:
  int from_width_ = 0;
  int from_height_ = 0;
  std::vector<int> source_column_;
  std::vector<int> source_row_;
  std::vector<std::uint8_t> out_ = std::vector<std::uint8_t>(static_cast<std::size_t>(kVideoWidth) * kVideoHeight * 3);
};

// A recording that cannot go on or be finished; what() names the file.
struct RecordingFailed : OutputFailed {
  using OutputFailed::OutputFailed;
};

class VideoRecorder {
 public:
  // Starts `ffmpeg` writing `path`'s temporary; throws OutputFailed if it cannot.
  VideoRecorder(const std::string& ffmpeg, const std::string& path);
  // Ends the stream and waits for ffmpeg; the file is put in place only by finish().
  ~VideoRecorder();
  VideoRecorder(const VideoRecorder&) = delete;
  VideoRecorder& operator=(const VideoRecorder&) = delete;

  // Sends a frame; throws RecordingFailed if ffmpeg takes no more (it has
  // then been waited for, and the file will not be put in place).
  void add(const platform::RgbImage& frame);
  // Ends the stream, waits for ffmpeg to finish the file and puts it in
  // place; throws OutputFailed, the unfinished file removed.
  void finish();

 private:
  // Closes the stream and waits for ffmpeg to end (once); its wait status.
  int wait_for_ffmpeg();

  OutputFile output_;
  pid_t pid_ = -1;
  int socket_ = -1;
  int status_ = 0;
  std::uint64_t frames_ = 0;
  FrameScaler scaler_;
};

}  // namespace unchained::frontends
