#pragma once
// Recording to a video file through ffmpeg: every display frame, made into
// a raw picture of the video's size (video_picture.h) on a pool of threads
// while the run goes on, goes down a socket to an ffmpeg process in frame
// order, at the display's exact rate, 25,175,000 / 359,200 (about 70.086)
// frames a second. .mp4 is H.264, .webm VP9, each at a setting that keeps
// the picture as sharp as the blocks it is made of; .mkv is FFV1, lossless,
// for a video that is to be edited.

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/common/frame_pool.h"
#include "frontends/common/output_file.h"
#include "frontends/common/video_picture.h"
#include "platform/vga/display_frame.h"

namespace unchained::frontends {

// Whether --record names a video file rather than a folder of PNGs.
bool is_video_file(std::string_view path);

// The raw pictures the video at `path` is made from: RGB for the lossless
// one, YUV 4:2:0 for the others (whose size must then be even).
VideoPixels video_pixels_for(std::string_view path);

// The full path of an executable file named `name` in the folders of
// `search_path` (PATH's form; empty entries skipped), or none.
std::optional<std::string> find_program(std::string_view name, std::string_view search_path);

// The arguments (after the program's name) that make ffmpeg read raw
// pictures of `size` from standard input and write `path`, its encoder on
// `threads` threads.
std::vector<std::string> ffmpeg_arguments(const std::string& path, VideoSize size = kDefaultVideoSize,
                                          unsigned threads = usable_cores());

// A recording that cannot go on or be finished; what() names the file.
struct RecordingFailed : OutputFailed {
  using OutputFailed::OutputFailed;
};

class VideoRecorder {
 public:
  // Starts `ffmpeg` writing `path`'s temporary; throws OutputFailed if it cannot.
  VideoRecorder(const std::string& ffmpeg, const std::string& path, VideoSize size = kDefaultVideoSize);
  // Ends the stream and waits for ffmpeg; the file is put in place only by finish().
  ~VideoRecorder();
  VideoRecorder(const VideoRecorder&) = delete;
  VideoRecorder& operator=(const VideoRecorder&) = delete;

  // Takes a frame; throws RecordingFailed if ffmpeg has taken no more (it
  // has then been waited for, and the file will not be put in place).
  void add(const platform::RgbImage& frame);
  // Sends the frames in hand, ends the stream, waits for ffmpeg to finish
  // the file and puts it in place; throws OutputFailed, the unfinished file
  // removed.
  void finish();

 private:
  // Closes the stream and waits for ffmpeg to end (once); its wait status.
  int wait_for_ffmpeg();
  // On the pool's threads, in frame order.
  void send(std::uint64_t frame, const std::string& picture);

  OutputFile output_;
  pid_t pid_ = -1;
  int socket_ = -1;
  int status_ = 0;
  std::uint64_t frames_ = 0;
  std::unique_ptr<FramePool> pool_;  // ends before the stream does
};

}  // namespace unchained::frontends
