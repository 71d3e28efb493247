#pragma once
// What the command line asks of a run. These options belong to the host;
// the program itself sees no arguments.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontends/common/video_size.h"
#include "platform/machine_class.h"
#include "platform/software_pc.h"

namespace unchained::frontends {

// The display frames nearest to `seconds` at the display's rate.
inline std::uint64_t display_frames_in(double seconds) {
  return static_cast<std::uint64_t>(std::llround(seconds * platform::kFramesPerSecond));
}
inline constexpr double kDefaultTailSeconds = 2.0;
inline constexpr double kLongestTailSeconds = 3600.0;

struct ScriptedKey {
  std::uint64_t frame;  // the byte enters the keyboard controller at this frame's retrace
  std::uint8_t byte;
};

struct Shot {
  std::uint64_t frame;
  std::string path;
};

// How the terminal front-end shows pictures: through the kitty graphics
// protocol where the terminal answers its query (automatic) or as told,
// else in half blocks.
enum class TerminalGraphics : std::uint8_t { automatic, kitty, off };

struct RunOptions {
  bool headless = false;
  bool realtime = false;
  bool terminal = false;          // draw on the controlling terminal, read keys from it
  TerminalGraphics terminal_graphics = TerminalGraphics::automatic;
  std::vector<ScriptedKey> keys;  // in frame order; within a frame, as written
  std::vector<Shot> shots;
  std::optional<std::string> record_dir;    // every frame as a PNG in this folder
  std::optional<std::string> record_video;  // every frame into this .mp4, .mkv or .webm
  std::string ffmpeg;                       // the ffmpeg that records it, found before the run
  VideoSize record_size = kDefaultVideoSize;  // the video's pictures
  bool raster = false;                      // DAC changes shown on the scan line they were made on
  platform::MachineClass machine = platform::kDefaultMachineClass;  // with raster: what the work costs
  bool integer_scale = false;               // the window scales by whole multiples only
  // The window: with --record it is shown only when asked for, and how it starts.
  bool window = false;
  bool fullscreen = false;    // desktop fullscreen from the start
  unsigned window_scale = 0;  // its size in multiples of 640 x 480; 0: 960 x 720
  bool verbose = false;       // SDL's and the desktop's messages on standard error
  // The inspector's picture of the machine in place of the display: in the
  // window (with its time control), in shots and in PNG recordings.
  bool inspect = false;
  std::optional<std::string> timing_log;    // hand-over and presentation times of every frame
  std::optional<std::uint64_t> frame_limit;
  // After the program's end: the window holds the final screen until a key
  // unless exit_at_end; a headless recording goes on for tail_frames.
  bool exit_at_end = false;
  std::uint64_t tail_frames = display_frames_in(kDefaultTailSeconds);
  platform::AdapterKind adapter = platform::AdapterKind::vga;
  unsigned text_rows = 25;                         // the DOS screen the program starts on
  std::optional<std::vector<std::string>> screen;  // its rows in code page 437; a prompt if absent
};

}  // namespace unchained::frontends
