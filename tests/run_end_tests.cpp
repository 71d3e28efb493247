// The end of a run as it shows: the fade runs down to the last frame the
// display shows of it, then the report is on the text screen with DOS's
// prompt after it, for as long as the front-end keeps showing it (the
// tail); and what the tail does to the headless run's frames, shots,
// recordings, frame bound and exit code.

#include <gtest/gtest.h>

#include <png.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "control/intro.h"
#include "frontends/common/command_line.h"
#include "frontends/common/frontend.h"
#include "frontends/native/run.h"
#include "platform/dos.h"
#include "platform/vga/display_frame.h"
#include "temp_folder.h"

namespace unchained {
namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;

// Trailing blanks are cut just after the last other character. On a row of blanks find_last_not_of
// gives npos, and npos + 1 wraps to 0, so the result is the empty string.
std::string row_text(const platform::TextScreen& screen, int row) {
  std::string text;
  for (const platform::TextCell& cell : screen.row(row)) text += static_cast<char>(cell.character);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// What each display frame showed: its brightest channel while graphics,
// its first rows and cursor once text.
struct Seen {
  // A text frame leaves brightest at 0, and a graphics frame leaves rows empty and the cursor at
  // -1, so graphics has to be checked before the other fields are read.
  bool graphics = false;
  std::uint8_t brightest = 0;
  std::vector<std::string> rows;
  int cursor_row = -1;
  int cursor_column = -1;
  bool cursor_shown = false;
};

// Leaves the loader, lets the show reach full brightness, ends it with
// Escape, and stops the wait at the prompt after `tail` frames.
class EndWatcher final : public platform::FrameSink {
 public:
  explicit EndWatcher(std::uint64_t tail) : tail_(tail) {}

  void on_display_frame(const platform::DisplayFrame& frame, platform::KeyboardLine& keyboard) override {
    if (frame.number() == 0) keyboard.send(0x81);
    Seen seen;
    seen.graphics = frame.is_graphics();
    if (seen.graphics) {
      // The count reaches 80 once, so Escape goes down and up once, and the frames before it leave
      // the show room to fade in.
      if (++graphics_frames_ == 80) {
        keyboard.send(0x01);
        keyboard.send(0x81);
      }
      frame.render(image_);
      for (const std::uint32_t pixel : image_.pixels) {
        seen.brightest = std::max({seen.brightest, static_cast<std::uint8_t>(pixel >> 16),
                                   static_cast<std::uint8_t>(pixel >> 8), static_cast<std::uint8_t>(pixel)});
      }
    } else {
      const platform::TextScreen& screen = frame.text_screen();
      for (int row = 0; row < 7; ++row) seen.rows.push_back(row_text(screen, row));
      seen.cursor_row = screen.cursor().row;
      seen.cursor_column = screen.cursor().column;
      seen.cursor_shown = screen.cursor().shown;
    }
    frames.push_back(seen);
    // While end is unset the program is still running and this stop can't fire. Frames count from
    // 0, so with end at 1000 and a tail of 140 the stop comes at frame 1139, the 140th from end
    // on. That frame is already in the list.
    if (end && frame.number() + 1 == *end + tail_) throw platform::HostStop{5};
    if (frame.number() > 100000) throw platform::HostStop{99};  // a runaway test ends
  }

  std::vector<Seen> frames;
  std::optional<std::uint64_t> end;  // the first frame after the program's end

 private:
  std::uint64_t tail_;
  unsigned graphics_frames_ = 0;
  platform::RgbImage image_;
};

TEST(RunEndTest, TheFadeRunsDownThenTheReportStaysOnTheScreenWithThePromptAndABlinkingCursor) {
  std::string console;
  platform::SoftwarePc machine({.console = [&console](std::string_view bytes) { console.append(bytes); }});
  const platform::DosShell shell = platform::start_dos_session(machine, platform::default_dos_screen());
  EndWatcher watcher(140);
  machine.set_frame_sink(&watcher);
  machine.advance_to(platform::retrace_start(0) - 1);
  Intro intro(machine);
  ASSERT_EQ(intro.run(), 0);
  platform::dos_return_to_shell(machine, shell);
  // Frames count from 0, so the number displayed so far is the number of the next one. It has to
  // be set before the wait, or the wait would run on to the watcher's limit of 100000 frames.
  watcher.end = machine.frames_displayed();
  try {
    // The wait leaves through the watcher's HostStop; code 5 tells the planned stop from 99, the
    // runaway one.
    platform::dos_wait_at_prompt(machine);
  } catch (const platform::HostStop& stop) {
    EXPECT_EQ(stop.exit_code, 5);
  }

  const std::vector<Seen>& frames = watcher.frames;
  // Searching from the back gives a reverse iterator; its base() is the element after it in
  // forward order, which is the first text frame.
  const auto last_graphics = std::find_if(frames.rbegin(), frames.rend(), [](const Seen& s) { return s.graphics; });
  ASSERT_NE(last_graphics, frames.rend());
  const auto first_text = last_graphics.base();
  ASSERT_EQ(frames.end() - first_text, 140) << "the text screen from the frame after the fade's last to the end";
  // The fade falls a level a frame. Level 1's palette is loaded by the
  // last exit-path frame, but the mode set follows before a picture shows
  // it, and level 0's is never loaded: the last graphics frame shows 2.
  for (int k = 0; k < 61; ++k) {
    // Indexing a reverse iterator goes back in time: k = 0 is the last graphics frame at level 2,
    // and k = 60 is level 62. widen_dac brings the level to the scale of a rendered channel.
    EXPECT_EQ(last_graphics[k].brightest, platform::widen_dac(static_cast<std::uint8_t>(2 + k)))
        << k << " frames before the last graphics frame";
  }

  // The report as printed, line by line, then a free line and the prompt.
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < console.size();) {
    const std::size_t end = console.find("\n\r", at);
    lines.push_back(console.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(console.find("INTROS"), std::string::npos) << "the prompt is not the program's output";
  std::size_t shown = 0;
  // The text must hold still in each frame of the tail; only the cursor's visibility may change.
  // The prompt is ten characters long, so the cursor waits in column 10, counted from 0.
  for (auto frame = first_text; frame != frames.end(); ++frame) {
    ASSERT_FALSE(frame->graphics);
    for (std::size_t row = 0; row < lines.size(); ++row) EXPECT_EQ(frame->rows[row], lines[row]);
    EXPECT_EQ(frame->rows[4], "");
    EXPECT_EQ(frame->rows[5], "C:\\INTROS>");
    EXPECT_EQ(frame->cursor_row, 5);
    EXPECT_EQ(frame->cursor_column, 10);
    // A bool adds 0 or 1; a sum strictly between 0 and 140 means the cursor was both on and off
    // during the tail.
    shown += frame->cursor_shown;
  }
  EXPECT_GT(shown, 0u);
  EXPECT_LT(shown, 140u) << "the cursor blinks";
}

// ------------------------------------------------------ the headless tail

std::uint64_t lines_starting(const fs::path& file, const std::string& start) {
  // rfind from position 0 can match only at the start of the line, so this counts the lines with
  // that prefix. A file that can't be opened counts 0.
  std::ifstream in(file);
  std::uint64_t count = 0;
  for (std::string line; std::getline(in, line);) count += line.rfind(start, 0) == 0;
  return count;
}

// A PNG opens with an 8-byte signature, then the IHDR chunk's length and type, 4 bytes each, so
// the width is the big-endian number at bytes 16 to 19. The zeroed header gives width 0 for a
// missing file, which fails the comparison.
std::uint32_t png_width(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[20] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  return (std::uint32_t{header[16]} << 24) | (std::uint32_t{header[17]} << 16) | (std::uint32_t{header[18]} << 8) |
         header[19];
}

struct TailCase {
  const char* what;
  std::function<void(frontends::RunOptions&, std::uint64_t end, const fs::path& folder)> set;
  int exit_code;
  std::int64_t frames_after_end;  // handed over after the program's end (negative: before it)
  bool recorded;
};

TEST(HeadlessTailTest, TheTailFollowsTheEndForWhatTheOutputsAskAndTheBoundCountsTheRunOnly) {
  TempFolder folder;
  frontends::RunOptions base;
  base.headless = true;
  base.keys = {{0, 0x81}, {0, 0x81}};  // out of the loader, and the show ends after its first frame
  base.timing_log = (folder.path() / "t.csv").string();
  ASSERT_EQ(frontends::run_intro(base), 0);
  // Without a recording or a shot there is no tail, so the frames handed over here are the
  // program's own. Their count is the number of the first tail frame, and the cases below are
  // built on it.
  const std::uint64_t end = lines_starting(folder.path() / "t.csv", "handed,");
  ASSERT_GT(end, 10u);

  auto record = [](frontends::RunOptions& o, const fs::path& f) { o.record_dir = (f / "frames").string(); };
  // Two seconds come to 140 frames and half a second to 35. A shot at end + 9 needs ten tail
  // frames, as end itself is the first; one at end + 140 would need 141, so it fails without a
  // tail. A bound of end - 1 stops the run one frame early, while end + 1 still lets all 140 tail
  // frames through.
  const std::vector<TailCase> cases = {
      {"a recording: two seconds at 70.086 Hz", [&](auto& o, auto, auto& f) { record(o, f); }, 0, 140, true},
      {"a recording with a tail of half a second",
       [&](auto& o, auto, auto& f) {
         record(o, f);
         o.tail_frames = frontends::display_frames_in(0.5);
       },
       0, 35, true},
      {"a recording without a tail",
       [&](auto& o, auto, auto& f) {
         record(o, f);
         o.tail_frames = 0;
       },
       0, 0, true},
      {"a recording ended with the program",
       [&](auto& o, auto, auto& f) {
         record(o, f);
         o.exit_at_end = true;
       },
       0, 0, true},
      {"a shot in the tail: the run goes on as far as it",
       [](auto& o, std::uint64_t e, auto& f) {
         o.shots = {{e + 9, (f / "s.png").string()}};
       },
       0, 10, false},
      {"a shot past the tail never comes",
       [](auto& o, std::uint64_t e, auto& f) {
         o.shots = {{e + 140, (f / "s.png").string()}};
       },
       frontends::kExitOutputFailed, 0, false},
      {"the frame bound stops a run that has not ended", [](auto& o, std::uint64_t e, auto&) { o.frame_limit = e - 1; },
       frontends::kExitFrameLimit, -1, false},
      {"a tail is not a hang: the bound counts the run's frames",
       [&](auto& o, std::uint64_t e, auto& f) {
         record(o, f);
         o.frame_limit = e + 1;
       },
       0, 140, true},
  };
  for (const TailCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder run_folder;
    frontends::RunOptions options = base;
    options.timing_log = (run_folder.path() / "t.csv").string();
    c.set(options, end, run_folder.path());
    EXPECT_EQ(frontends::run_intro(options), c.exit_code);
    const auto handed = static_cast<std::int64_t>(end) + c.frames_after_end;
    EXPECT_EQ(lines_starting(run_folder.path() / "t.csv", "handed,"), static_cast<std::uint64_t>(handed));
    if (!options.shots.empty()) {
      EXPECT_EQ(fs::exists(options.shots[0].path), c.exit_code == 0);
    }
    if (!c.recorded) continue;
    const fs::path frames = run_folder.path() / "frames";
    ASSERT_EQ(static_cast<std::int64_t>(std::distance(fs::directory_iterator(frames), fs::directory_iterator())),
              handed);
    char name[32];
    // Starts at the program's last frame, 320 pixels wide, so the change to 720 is checked at the
    // exact frame. Without a tail that one frame is the whole loop.
    for (std::int64_t n = static_cast<std::int64_t>(end) - 1; n < handed; ++n) {
      std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(n));
      EXPECT_EQ(png_width(frames / name), n < static_cast<std::int64_t>(end) ? 320u : 720u)
          << name << ": the show's last frame, then the text screen";
    }
  }
}

// The pixels of a PNG file, as 0x00RRGGBB.
platform::RgbImage read_png(const fs::path& file) {
  // libpng's simplified reader needs the version set before the header is read, and the format set
  // before the size is computed. PNG_FORMAT_RGB gives three bytes a pixel, and a row stride of 0
  // means rows without padding.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  platform::RgbImage out;
  // A file that can't be read gives an empty image of width 0, which the width checks of the
  // caller catch.
  if (!png_image_begin_read_from_file(&image, file.c_str())) return out;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
    out.pixels.push_back(platform::RgbImage::rgb(bytes[i], bytes[i + 1], bytes[i + 2]));
  return out;
}

std::uint8_t brightest(const platform::RgbImage& image) {
  std::uint8_t most = 0;
  for (const std::uint32_t p : image.pixels) {
    most = std::max(
        {most, static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)});
  }
  return most;
}

TEST(HeadlessTailTest, ARecordedRunEndsOnTheFadeAndThenTwoSecondsOfTheReportWithItsCursorBlinking) {
  TempFolder folder;
  frontends::RunOptions options;
  options.headless = true;
  options.keys = {{200, 0x01}, {201, 0x81}, {400, 0x01}, {401, 0x81}};
  options.record_dir = (folder.path() / "frames").string();
  ASSERT_EQ(frontends::run_intro(options), 0);
  std::vector<platform::RgbImage> frames;
  char name[32];
  for (int n = 0;; ++n) {
    std::snprintf(name, sizeof name, "frame-%06d.png", n);
    if (!fs::exists(folder.path() / "frames" / name)) break;
    frames.push_back(read_png(folder.path() / "frames" / name));
  }
  // The checks reach back to tail[-61], 140 + 61 = 201 frames from the end, so more than 200 are
  // needed before anything is indexed.
  ASSERT_GT(frames.size(), 200u);
  const auto tail = frames.end() - 140;
  for (auto f = tail; f != frames.end(); ++f) ASSERT_EQ(f->width, platform::kTextWidth);
  // Before the tail, the fade's frames, each a level darker, down to 2.
  for (int k = 1; k <= 61; ++k) {
    ASSERT_EQ(tail[-k].width, platform::kGraphicsWidth);
    EXPECT_EQ(brightest(tail[-k]), platform::widen_dac(static_cast<std::uint8_t>(1 + k)))
        << k << " frames before the tail";
  }
  // The report stands still while the cursor blinks: frames 16 apart are
  // alike, frames 8 apart differ (at the cursor).
  for (int k = 0; k + 16 < 140; ++k) {
    // A blink takes 16 frames, 8 with the cursor shown and 8 with it hidden. k stops at 123, which
    // keeps k + 16 within the 140 frames of the tail.
    EXPECT_EQ(tail[k].pixels, tail[k + 16].pixels) << k;
    EXPECT_NE(tail[k].pixels, tail[k + 8].pixels) << k;
  }
  EXPECT_GT(brightest(tail[0]), 0xA0) << "text on the screen";
}

// ---------------------------------------------------- the options for it

struct EndOptionCase {
  std::vector<const char*> arguments;
  int exit_code;  // 0: taken, with these values
  std::uint64_t tail_frames;
  bool exit_at_end;
};

TEST(EndOptionsTest, TheTailIsSecondsAtTheDisplaysRateAndGoesWithHeadlessAlone) {
  // 70.086 times 3600 is about 252310, so the 252311 needs the rate to more digits. An hour is the
  // longest tail taken: 3601 is refused, as are a negative number, a suffix, an exponent, nan and
  // an empty value. --exit-at-end goes without --headless too, and leaves tail_frames at its
  // default of 140.
  const std::vector<EndOptionCase> cases = {
      {{"--headless"}, 0, 140, false},
      {{"--headless", "--tail", "0.5"}, 0, 35, false},
      {{"--headless", "--tail", "0"}, 0, 0, false},
      {{"--headless", "--tail", "3600"}, 0, 252311, false},
      {{"--exit-at-end"}, 0, 140, true},
      {{"--headless", "--exit-at-end"}, 0, 140, true},
      {{"--tail", "1"}, frontends::kExitUsage, 0, false},
      {{"--terminal", "--tail", "1"}, frontends::kExitUsage, 0, false},
      {{"--headless", "--exit-at-end", "--tail", "1"}, frontends::kExitUsage, 0, false},
      {{"--headless", "--tail", "-1"}, frontends::kExitUsage, 0, false},
      {{"--headless", "--tail", "3601"}, frontends::kExitUsage, 0, false},
      {{"--headless", "--tail", "2s"}, frontends::kExitUsage, 0, false},
      {{"--headless", "--tail", "1e3"}, frontends::kExitUsage, 0, false},
      {{"--headless", "--tail", "nan"}, frontends::kExitUsage, 0, false},
      {{"--headless", "--tail", ""}, frontends::kExitUsage, 0, false},
  };
  for (const EndOptionCase& c : cases) {
    std::vector<const char*> argv = {"unchained"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    std::string shown;
    for (const char* a : c.arguments) shown += std::string(a) + " ";
    SCOPED_TRACE(shown);
    const frontends::CommandLine line = frontends::parse_command_line(static_cast<int>(argv.size()), argv.data());
    if (c.exit_code != 0) {
      EXPECT_FALSE(line.options);
      EXPECT_EQ(line.exit_code, c.exit_code);
      continue;
    }
    ASSERT_TRUE(line.options);
    EXPECT_EQ(line.options->tail_frames, c.tail_frames);
    EXPECT_EQ(line.options->exit_at_end, c.exit_at_end);
  }
}

}  // namespace
}  // namespace unchained
