#include "frontends/common/video_recorder.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace unchained::frontends {

namespace {

std::string lower_extension(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  std::string extension(path.substr(dot + 1));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

}  // namespace

bool is_video_file(std::string_view path) {
  const std::string extension = lower_extension(path);
  return extension == "mp4" || extension == "mkv" || extension == "webm";
}

VideoPixels video_pixels_for(std::string_view path) {
  return lower_extension(path) == "mkv" ? VideoPixels::bgr0 : VideoPixels::yuv420;
}

std::optional<std::string> find_program(std::string_view name, std::string_view search_path) {
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = std::min(search_path.find(':', begin), search_path.size());
    // An empty entry would be the current folder, as the shell takes it:
    // a program found there is whatever the folder the run started in holds.
    const std::string_view entry = search_path.substr(begin, end - begin);
    if (!entry.empty()) {
      const std::string candidate = std::string(entry) + "/" + std::string(name);
      struct stat found {};
      if (::stat(candidate.c_str(), &found) == 0 && S_ISREG(found.st_mode) && ::access(candidate.c_str(), X_OK) == 0) {
        return candidate;
      }
    }
    if (end == search_path.size()) return {};
    begin = end + 1;
  }
}

std::vector<std::string> ffmpeg_arguments(const std::string& path, VideoSize size, unsigned threads) {
  const bool lossless = video_pixels_for(path) == VideoPixels::bgr0;
  const std::string threads_text = std::to_string(threads);
  // The picture is sRGB: the lossless video says so, the others name the
  // matrix their YUV was made with.
  const std::vector<std::string> colours =
      lossless ? std::vector<std::string>{"-color_range",     "pc",    "-colorspace", "rgb",
                                          "-color_primaries", "bt709", "-color_trc",  "iec61966-2-1"}
               : std::vector<std::string>{"-color_range",     "tv",    "-colorspace", "bt709",
                                          "-color_primaries", "bt709", "-color_trc",  "bt709"};
  std::vector<std::string> args = {"-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo", "-pixel_format",
                                   lossless ? "bgr0" : "yuv420p", "-video_size",
                                   std::to_string(size.width) + "x" + std::to_string(size.height),
                                   // The VGA's frame rate exactly: dot clock over dots a frame (800 x 449).
                                   "-framerate", "25175000/359200"};
  args.insert(args.end(), colours.begin(), colours.end());
  // Shown at 4:3 whatever the size.
  args.insert(args.end(), {"-i", "pipe:0", "-an", "-aspect", "4:3"});
  args.insert(args.end(), colours.begin(), colours.end());
  const std::string extension = lower_extension(path);
  if (lossless) {
    // Version 3 codes slices of the picture side by side, each with a checksum.
    args.insert(args.end(), {"-c:v", "ffv1", "-level", "3", "-coder", "range_def", "-slices", "16", "-threads",
                             threads_text, "-f", "matroska"});
  } else if (extension == "webm") {
    args.insert(args.end(), {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-row-mt", "1",
                             "-threads", threads_text, "-crf", "30", "-b:v", "0", "-f", "webm"});
  } else {
    // The fastest preset, with CABAC back, keeps at this rate factor what
    // the slower presets keep, the blocks of the frames being flat colour.
    args.insert(args.end(), {"-c:v", "libx264", "-preset", "ultrafast", "-x264-params", "cabac=1", "-crf", "16",
                             "-threads", threads_text, "-movflags", "+faststart", "-f", "mp4"});
  }
  // "file:" keeps a name that starts with '-' or looks like a protocol a file name.
  args.push_back("file:" + path);
  return args;
}

namespace {

// ffmpeg in a process group of its own, with hang-ups held off (blocked,
// which for a program that never unblocks them is to ignore them): a
// hang-up or Ctrl+C for the program's group, as when its terminal is
// closed, reaches the program, which ends the stream, and ffmpeg finishes
// the file.
struct SpawnAttributes {
  SpawnAttributes() {
    posix_spawnattr_init(&attributes);
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    sigaddset(&mask, SIGHUP);
    posix_spawnattr_setsigmask(&attributes, &mask);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  posix_spawnattr_t attributes;
};

struct SpawnFileActions {
  SpawnFileActions() { posix_spawn_file_actions_init(&actions); }
  ~SpawnFileActions() { posix_spawn_file_actions_destroy(&actions); }
  SpawnFileActions(const SpawnFileActions&) = delete;
  SpawnFileActions& operator=(const SpawnFileActions&) = delete;
  posix_spawn_file_actions_t actions;
};

// How ffmpeg ended. Its errno does not reach here; a file system with no
// room left where it was writing says the likely reason.
std::string how_it_ended(int status, const std::string& writing) {
  std::string how = WIFEXITED(status)     ? "exit code " + std::to_string(WEXITSTATUS(status))
                    : WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                          : "status " + std::to_string(status);
  struct statvfs disk {};
  if (!writing.empty() && ::statvfs(writing.c_str(), &disk) == 0 && disk.f_bavail == 0) how += "; disk full";
  return how;
}

}  // namespace

namespace {

// What ffmpeg's encoder is given of the machine's cores: more threads than
// this only wait on each other.
constexpr unsigned kMostEncoderThreads = 8;
// Threads making pictures: a picture takes a fraction of the time the
// encoder takes for it.
constexpr unsigned kMostPictureThreads = 3;

}  // namespace

VideoRecorder::VideoRecorder(const std::string& ffmpeg, const std::string& path, VideoSize size) : output_(path) {
  // The pool first: if it cannot be made, no ffmpeg has been started. It
  // sends nothing before the first frame, once the socket is there.
  const unsigned cores = usable_cores();
  const unsigned threads = std::clamp(cores / 4, 1u, kMostPictureThreads);
  const VideoPixels pixels = video_pixels_for(path);
  pool_ = std::make_unique<FramePool>(
      threads, threads + 2,
      [size, pixels](const platform::RgbImage& image, std::string& picture) {
        make_video_picture(image, size, pixels, picture);
      },
      [this](std::uint64_t frame, const std::string& picture) { send(frame, picture); });
  int ends[2];
  // A socket rather than a pipe: a send to an ffmpeg that has gone fails
  // with EPIPE (MSG_NOSIGNAL) instead of raising SIGPIPE in the whole process.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    throw RecordingFailed("cannot write " + path + ": cannot make a socket for ffmpeg: " + std::strerror(errno));
  }
  std::vector<std::string> args = ffmpeg_arguments(path, size, std::min(cores, kMostEncoderThreads));
  // ffmpeg writes the temporary (made empty, and replaced by it: -y), which
  // goes in place once ffmpeg has finished it.
  args.back() = "file:" + output_.temporary();
  args.insert(args.begin(), ffmpeg);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  SpawnFileActions files;
  posix_spawn_file_actions_adddup2(&files.actions, ends[1], STDIN_FILENO);
  // Standard output is the program's console; ffmpeg's must not mix in.
  posix_spawn_file_actions_addopen(&files.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&files.actions, STDERR_FILENO + 1);
  const SpawnAttributes attributes;
  const int spawned =
      ::posix_spawn(&pid_, ffmpeg.c_str(), &files.actions, &attributes.attributes, argv.data(), environ);
  ::close(ends[1]);
  if (spawned != 0) {
    ::close(ends[0]);
    pid_ = -1;
    throw RecordingFailed("cannot write " + path + ": cannot start " + ffmpeg + ": " + std::strerror(spawned));
  }
  socket_ = ends[0];
}

VideoRecorder::~VideoRecorder() {
  pool_.reset();
  wait_for_ffmpeg();
}

void VideoRecorder::add(const platform::RgbImage& frame) { pool_->add(frames_++, frame); }

void VideoRecorder::send(std::uint64_t frame, const std::string& picture) {
  std::size_t sent = 0;
  while (sent < picture.size()) {
    const ssize_t n = ::send(socket_, picture.data() + sent, picture.size() - sent, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      const std::string how = how_it_ended(wait_for_ffmpeg(), output_.temporary());
      output_.discard();
      throw RecordingFailed("cannot write " + output_.path() + ": ffmpeg stopped taking frames after " +
                            std::to_string(frame) + " (" + how + ")");
    }
    sent += static_cast<std::size_t>(n);
  }
}

int VideoRecorder::wait_for_ffmpeg() {
  if (socket_ >= 0) ::close(socket_);  // the end of the stream: ffmpeg finishes the file
  socket_ = -1;
  if (pid_ < 0) return status_;
  while (::waitpid(pid_, &status_, 0) < 0) {
    if (errno != EINTR) {
      status_ = -1;
      break;
    }
  }
  pid_ = -1;
  return status_;
}

void VideoRecorder::finish() {
  pool_->finish();
  const int status = wait_for_ffmpeg();
  if (status != 0) {
    const std::string how = how_it_ended(status, output_.temporary());
    output_.discard();
    throw RecordingFailed("cannot write " + output_.path() + ": ffmpeg failed (" + how + ")");
  }
  output_.commit();
}

}  // namespace unchained::frontends
