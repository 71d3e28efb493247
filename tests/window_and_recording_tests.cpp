// What the window and the recorders are made of, tested without a display
// or ffmpeg: where the picture goes, which keys are the host's, how frames
// pass between the threads, the scaling, the PNG files' pixel aspect, and
// the pipe to a recording process (played here by a small shell script).

#include <gtest/gtest.h>

#include <png.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontends/common/frame_handover.h"
#include "frontends/common/host_keys.h"
#include "frontends/common/picture_layout.h"
#include "frontends/common/picture_scaler.h"
#include "frontends/common/png_writer.h"
#include "frontends/common/video_picture.h"
#include "frontends/common/video_recorder.h"
#include "temp_folder.h"

namespace unchained::frontends {
namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;

// An image whose every pixel tells its position.
platform::RgbImage telling_image(int width, int height) {
  // Row and column share one number, so widths must stay below 4096 or columns would run into the
  // row bits: row 10, column 5 gives 40965. With fewer than 1000 rows the values also stay under
  // 2^24 and fit a 24-bit colour.
  platform::RgbImage image{width, height, {}};
  image.pixels.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.pixels[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint32_t>(y << 12 | x);
  return image;
}

// ---------------------------------------------------------------- layout

struct LayoutCase {
  int output_width, output_height, frame_width, frame_height;
  // Left, top, width and height. Space left over is split between both sides, so 600 rows in 720
  // start at 60.
  PictureRect four_by_three, integer;
};

// The factors across and down are chosen separately. In 1200 x 500 a 320 x 200 frame fits up to 3
// x 2 times, but 960 x 400 is much wider than 4:3, so 2 x 2 is expected. 1 x 1 has that same
// shape, and the larger picture has to win.
TEST(WindowLayoutTest, FourByThreeByDefaultAndWholeMultiplesWithIntegerScaling) {
  const std::vector<LayoutCase> cases = {
      // The default window: 4:3 exactly; the nearest whole multiple is 3 x 3.
      {960, 720, 320, 200, {0, 0, 960, 720}, {0, 60, 960, 600}},
      // 4 x 5 (1280 x 1000) comes nearest 4:3 there.
      {1280, 1024, 320, 200, {0, 32, 1280, 960}, {0, 12, 1280, 1000}},
      // 5 x 6 is 4:3 exactly.
      {1600, 1200, 320, 200, {0, 0, 1600, 1200}, {0, 0, 1600, 1200}},
      {1920, 1080, 720, 400, {240, 0, 1440, 1080}, {240, 140, 1440, 800}},
      // Raster frames: 2 x 1.
      {960, 720, 320, 400, {0, 0, 960, 720}, {160, 160, 640, 400}},
      // Wider than 4:3: bars left and right.
      {1200, 500, 320, 200, {267, 0, 666, 500}, {280, 50, 640, 400}},
      // Too small for the frame at 1 x 1: 4:3 after all.
      {300, 200, 320, 200, {17, 0, 266, 200}, {17, 0, 266, 200}},
      {0, 0, 320, 200, {}, {}},
  };
  for (const LayoutCase& c : cases) {
    EXPECT_EQ(four_by_three(c.output_width, c.output_height), c.four_by_three)
        << c.output_width << "x" << c.output_height;
    EXPECT_EQ(integer_scaled(c.output_width, c.output_height, c.frame_width, c.frame_height), c.integer)
        << c.frame_width << "x" << c.frame_height << " in " << c.output_width << "x" << c.output_height;
  }
}

// ---------------------------------------------------------------- host keys

struct KeyStep {
  const char* what;
  Uint32 type;
  SDL_Scancode key;
  Uint16 mod;
  bool repeat;
  bool reaches_pc;
  HostAction action;
};

// A key's owner is settled when it goes down and stays the same until it is let go, whatever Alt
// does in between. Otherwise the PC could see a release without its press, or miss the release of
// a key it saw go down and take it as still held.
TEST(HostKeysTest, HostKeysNeverReachThePcNeitherPressNorRepeatNorRelease) {
  constexpr Uint32 kDown = SDL_KEYDOWN;
  constexpr Uint32 kUp = SDL_KEYUP;
  // The order matters, since a step depends on those before it: Enter's release carries no Alt and
  // is still kept back, because its press was Alt+Enter.
  const std::vector<KeyStep> steps = {
      {"F11 toggles fullscreen", kDown, SDL_SCANCODE_F11, 0, false, false, HostAction::toggle_fullscreen},
      {"its repeats do nothing", kDown, SDL_SCANCODE_F11, 0, true, false, HostAction::none},
      {"its release is the host's", kUp, SDL_SCANCODE_F11, 0, false, false, HostAction::none},
      {"F12 takes a screenshot", kDown, SDL_SCANCODE_F12, 0, false, false, HostAction::screenshot},
      {"F12's release", kUp, SDL_SCANCODE_F12, 0, false, false, HostAction::none},
      {"Alt reaches the PC", kDown, SDL_SCANCODE_LALT, KMOD_LALT, false, true, HostAction::none},
      {"Alt+Enter toggles fullscreen", kDown, SDL_SCANCODE_RETURN, KMOD_LALT, false, false,
       HostAction::toggle_fullscreen},
      {"Alt let go reaches the PC", kUp, SDL_SCANCODE_LALT, 0, false, true, HostAction::none},
      {"Enter let go after Alt is still the host's", kUp, SDL_SCANCODE_RETURN, 0, false, false, HostAction::none},
      {"Enter alone reaches the PC", kDown, SDL_SCANCODE_RETURN, 0, false, true, HostAction::none},
      {"its repeat with Alt now held stays the PC's", kDown, SDL_SCANCODE_RETURN, KMOD_RALT, true, true,
       HostAction::none},
      {"and so does its release", kUp, SDL_SCANCODE_RETURN, KMOD_RALT, false, true, HostAction::none},
      {"Esc reaches the PC", kDown, SDL_SCANCODE_ESCAPE, 0, false, true, HostAction::none},
      {"held, it repeats as a typematic key", kDown, SDL_SCANCODE_ESCAPE, 0, true, true, HostAction::none},
      {"Pause reaches the PC", kDown, SDL_SCANCODE_PAUSE, 0, false, true, HostAction::none},
      {"but never repeats", kDown, SDL_SCANCODE_PAUSE, 0, true, false, HostAction::none},
  };
  HostKeys keys;
  for (const KeyStep& step : steps) {
    SDL_KeyboardEvent event{};
    event.type = step.type;
    event.state = step.type == kDown ? SDL_PRESSED : SDL_RELEASED;
    event.repeat = step.repeat ? 1 : 0;
    event.keysym.scancode = step.key;
    event.keysym.mod = step.mod;
    const KeyDecision decision = keys.on_key(event);
    EXPECT_EQ(decision.reaches_pc, step.reaches_pc) << step.what;
    EXPECT_EQ(decision.action, step.action) << step.what;
  }
}

// ---------------------------------------------------------------- hand-over

TEST(FrameMailboxTest, TheNewestFrameWinsAndChangesHandsWithoutACopy) {
  FrameMailbox box;
  const FrameMailbox::Clock::time_point t0{};
  platform::RgbImage first = telling_image(4, 2);
  platform::RgbImage second = telling_image(8, 2);
  // Noted before put, which may take the pixels away from `second`; finding the same address after
  // take shows that the buffer itself was passed through.
  const std::uint32_t* second_storage = second.pixels.data();
  EXPECT_FALSE(box.put(first, 1, t0));
  EXPECT_FALSE(box.put(second, 2, t0 + std::chrono::milliseconds(14)));

  platform::RgbImage out;
  std::uint64_t number = 0;
  FrameMailbox::Clock::time_point handed;
  // The last argument says whether the reader will wait if nothing is there. Here a frame is, and
  // its number and time must come from the same put as its pixels.
  ASSERT_TRUE(box.take(out, number, handed, false));
  EXPECT_EQ(number, 2u) << "frame 1 was never shown: a mailbox, not a queue";
  EXPECT_EQ(handed, t0 + std::chrono::milliseconds(14));
  EXPECT_EQ(out.width, 8);
  EXPECT_EQ(out.pixels.data(), second_storage);
  EXPECT_FALSE(box.take(out, number, handed, false)) << "taken once";
}

// A take that finds nothing and passes true asks for a wake-up; the next put answers true and uses
// the request up. Without a request put answers false, which spares the threads a wake-up for
// frames nobody is waiting for.
TEST(FrameMailboxTest, AReaderIsWokenOnlyForAFrameItWaitsFor) {
  FrameMailbox box;
  platform::RgbImage image = telling_image(2, 2);
  platform::RgbImage out;
  std::uint64_t number = 0;
  FrameMailbox::Clock::time_point handed;
  EXPECT_FALSE(box.take(out, number, handed, false));
  EXPECT_FALSE(box.put(image, 1, {})) << "the reader did not ask";
  ASSERT_TRUE(box.take(out, number, handed, false));
  EXPECT_FALSE(box.take(out, number, handed, true));
  EXPECT_TRUE(box.put(image, 2, {})) << "the reader waits for this one";
  EXPECT_FALSE(box.put(image, 3, {})) << "and is woken once";
}

TEST(KeyQueueTest, BytesComeOutInTheOrderTheyWentIn) {
  KeyQueue queue;
  queue.push({0xE0, 0x48});
  queue.push({0x01});
  // A left-over byte, to show that take_all replaces what the caller's vector holds and does not
  // append to it.
  std::vector<std::uint8_t> out = {0x99};
  queue.take_all(out);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{0xE0, 0x48, 0x01}));
  queue.take_all(out);
  EXPECT_TRUE(out.empty());
}

// ---------------------------------------------------------------- scaling

// The source pixel of every one of `count` outputs, when the outputs of
// one period take the sources `first` and each period moves `step` sources on.
std::vector<int> periodic(const std::vector<int>& first, int step, int count) {
  // `first` must not be empty, as its size is the period. With {0, 2, 3} and a step of 4, output 4
  // is at place 1 of period 1 and takes 2 + 4 = 6.
  std::vector<int> sources;
  for (int i = 0; i < count; ++i) {
    const int period = i / static_cast<int>(first.size());
    sources.push_back(first[static_cast<std::size_t>(i) % first.size()] + period * step);
  }
  return sources;
}

// Worked by hand: output pixel i has its centre at (i + 1/2) * from / to in
// the frame, and takes the frame pixel that centre falls in.
struct Mapping {
  int from, to;
  // Its length must divide `to`, and length and step must stand in the ratio of `to` and `from`:
  // in 200 to 720, 18 outputs for 5 sources repeat 40 times.
  std::vector<int> first;  // the sources of the first period's outputs
  int step;                // sources per period
};
// For 200 to 720, output 3 has its centre at 3.5 / 3.6 = 0.97 and takes source 0; output 4 has it
// at 4.5 / 3.6 = 1.25 and takes source 1. Widths and heights are separate rows, since each axis is
// scaled on its own.
const Mapping kMappings[] = {
    {320, 960, {0, 0, 0}, 1},                                                      // 3 across each
    {200, 720, {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4}, 5},         // 3.6: runs of 4, 3, 4, 3, 4
    {720, 960, {0, 1, 1, 2}, 3},                                                   // 4/3: 1, 2, 1
    {400, 720, {0, 0, 1, 1, 2, 3, 3, 4, 4}, 5},                                    // 1.8: 2, 2, 1, 2, 2
    {320, 1280, {0, 0, 0, 0}, 1},                                                  // 4 each
    {400, 960, {0, 0, 1, 1, 1, 2, 2, 3, 3, 3, 4, 4}, 5},                           // 2.4: 2, 3, 2, 3, 2
    {320, 200, {0, 2, 4, 5, 7}, 8},                                                // 0.625: some skipped
    {200, 150, {0, 2, 3}, 4},                                                      // 0.75
    {720, 1600, {0, 0, 1, 1, 2, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 6, 7, 7, 8, 8}, 9},  // the video's width
    // The inspector's picture at its own size, and in a smaller window.
    {1520, 1520, {0}, 1},
    {964, 964, {0}, 1},
    {1520, 1140, {0, 2, 3}, 4},
    {964, 723, {0, 2, 3}, 4},
};

// An unlisted pair throws and so fails the test that asked, rather than falling back on a formula
// like the one under test. A new picture size needs a worked row for its width and one for its
// height.
std::vector<int> sources_of(int from, int to) {
  for (const Mapping& m : kMappings)
    if (m.from == from && m.to == to) return periodic(m.first, m.step, m.to);
  throw std::logic_error("no worked mapping for " + std::to_string(from) + " to " + std::to_string(to));
}

TEST(PictureScalerTest, NearestSourcesAreTheWorkedOnes) {
  for (const Mapping& m : kMappings) {
    EXPECT_EQ(nearest_sources(m.from, m.to), sources_of(m.from, m.to)) << m.from << " to " << m.to;
  }
  // The last output's centre is at 959.5 / 3 = 319.8, so the index stays inside the 320 columns.
  EXPECT_EQ(nearest_sources(320, 960)[959], 319);
}

TEST(PictureScalerTest, EveryOutputPixelIsTheFramePixelNearestItsCentre) {
  struct Size {
    int frame_width, frame_height, width, height;
  };
  for (const Size& s : {Size{320, 200, 960, 720}, Size{720, 400, 960, 720}, Size{320, 400, 1280, 960},
                        Size{320, 200, 200, 150}, Size{1520, 964, 1520, 964}, Size{1520, 964, 1140, 723}}) {
    const platform::RgbImage frame = telling_image(s.frame_width, s.frame_height);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(s.width) * s.height);
    PictureScaler scaler;
    // Without a previous frame everything has to be drawn and reported as one band. The length of
    // an output row is given in bytes, not in pixels.
    const auto& bands = scaler.draw(frame, nullptr, out.data(), s.width * sizeof(std::uint32_t), s.width, s.height);
    EXPECT_EQ(bands, (std::vector<RowBand>{{0, s.height}}));
    const std::vector<int> columns = sources_of(s.frame_width, s.width);
    const std::vector<int> rows = sources_of(s.frame_height, s.height);
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        ASSERT_EQ(out[static_cast<std::size_t>(y) * s.width + x],
                  static_cast<std::uint32_t>(rows[y] << 12 | columns[x]))
            << s.frame_width << "x" << s.frame_height << " to " << s.width << "x" << s.height << " at " << x << ","
            << y;
  }
}

// Only output rows whose source row differs between the two frames are drawn. That gives a correct
// picture only if the buffer still holds the earlier frame at the same size, as it does here after
// the first draw.
TEST(PictureScalerTest, OnlyTheRowsThatChangedAreDrawnAgain) {
  platform::RgbImage before = telling_image(320, 200);
  platform::RgbImage after = before;
  for (int x = 0; x < 320; ++x) {
    after.pixels[10 * 320 + x] = 0xABCDEF;  // rows 10 and 11: output rows 36-42 of 720
    after.pixels[11 * 320 + x] = 0xABCDEF;
  }
  after.pixels[199 * 320 + 5] = 0x123456;  // the last row: output rows 716-719
  std::vector<std::uint32_t> out(960 * 720);
  PictureScaler scaler;
  scaler.draw(before, nullptr, out.data(), 960 * 4, 960, 720);
  std::vector<std::uint32_t> expected(960 * 720);
  PictureScaler().draw(after, nullptr, expected.data(), 960 * 4, 960, 720);
  const auto& bands = scaler.draw(after, &before, out.data(), 960 * 4, 960, 720);
  // A band's end is the row after its last. The neighbouring source rows 10 and 11 take 4 and 3
  // output rows and join into one band; the single changed pixel in row 199 has its whole row
  // drawn again.
  EXPECT_EQ(bands, (std::vector<RowBand>{{36, 43}, {716, 720}}));
  EXPECT_EQ(out, expected);
}

// ---------------------------------------------------------------- PNG files

struct Density {
  int width, height;
  std::uint32_t across, down;
};

// A 320 x 200 pixel is 5 wide to 6 tall on a 4:3 screen, so 6 pixels per
// unit across to 5 down; 720 x 400 text is 20:27; 320 x 400 raster 5:3.
const std::vector<Density> kDensities = {{320, 200, 6, 5}, {720, 400, 27, 20}, {320, 400, 3, 5}, {640, 480, 1, 1}};

TEST(PngTest, FilesCarryThePixelAspectThatShowsThemAtFourByThree) {
  TempFolder folder;
  for (const Density& d : kDensities) {
    const PixelDensity density = density_for_four_by_three(d.width, d.height);
    EXPECT_EQ(density.across, d.across) << d.width << "x" << d.height;
    EXPECT_EQ(density.down, d.down) << d.width << "x" << d.height;

    const std::string path = (folder.path() / "frame.png").string();
    ASSERT_NO_THROW(write_png(path, telling_image(d.width, d.height)));
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point with a nonzero result, so it has to be
    // set before the first call that reads the file.
    if (setjmp(png_jmpbuf(png))) FAIL() << "libpng could not read " << path;
    png_init_io(png, file);
    png_read_info(png, info);
    png_uint_32 across = 0;
    png_uint_32 down = 0;
    int unit = -1;
    ASSERT_TRUE(png_get_pHYs(png, info, &across, &down, &unit)) << "no pHYs in " << d.width << "x" << d.height;
    EXPECT_EQ(across, d.across);
    EXPECT_EQ(down, d.down);
    // With the unit unknown the two numbers are only a ratio. Taken as pixels per metre, 6 across
    // would make a 320-pixel picture over 50 metres wide.
    EXPECT_EQ(unit, PNG_RESOLUTION_UNKNOWN);
    EXPECT_EQ(png_get_image_width(png, info), static_cast<png_uint_32>(d.width));
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
  }
}

TEST(PngTest, NumberedScreenshotsTakeTheFirstFreeNumberAndNeverReplaceAFile) {
  TempFolder folder;
  const fs::path kept = folder.path() / "unchained-0002.png";
  std::ofstream(kept) << "someone else's";
  const platform::RgbImage image = telling_image(320, 200);
  std::vector<std::string> written;
  for (int i = 0; i < 3; ++i) {
    const fs::path path = write_numbered_png(folder.path(), image);
    written.push_back(path.filename().string());
  }
  EXPECT_EQ(written, (std::vector<std::string>{"unchained-0001.png", "unchained-0003.png", "unchained-0004.png"}));
  std::ifstream in(kept);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone else's");
  EXPECT_THROW(write_numbered_png(folder.path() / "no-such-folder", image), OutputFailed);
}

// ---------------------------------------------------------------- video

TEST(VideoRecordingTest, VideoFilesAreKnownByTheirExtension) {
  struct Case {
    const char* path;
    bool video;
  };
  // Upper case counts too, and a folder's extension isn't the file's. A bare .mp4 has to count as
  // well, although std::filesystem sees no extension in a name that only starts with a dot.
  for (const Case& c : {Case{"show.mp4", true}, Case{"SHOW.MKV", true}, Case{"a/b.webm", true}, Case{"frames", false},
                        Case{"out.mp4/frames", false}, Case{"clip.avi", false}, Case{".mp4", true}}) {
    EXPECT_EQ(is_video_file(c.path), c.video) << c.path;
  }
}

TEST(VideoRecordingTest, FfmpegIsLookedForInEveryFolderOfThePath) {
  TempFolder folder;
  const fs::path plain = folder.path() / "plain";
  const fs::path tools = folder.path() / "tools";
  fs::create_directories(plain);
  fs::create_directories(tools);
  // First in the search path and rightly named, but not executable, so the search has to pass over
  // it.
  std::ofstream(plain / "ffmpeg") << "not executable";
  std::ofstream(tools / "ffmpeg") << "#!/bin/sh\n";
  fs::permissions(tools / "ffmpeg", fs::perms::owner_all);
  // The doubled colon leaves an empty entry, which must not end the search before it gets to
  // tools.
  const std::string search = plain.string() + "::" + tools.string();
  EXPECT_EQ(find_program("ffmpeg", search), (tools / "ffmpeg").string());
  EXPECT_FALSE(find_program("ffmpeg", plain.string()));
  EXPECT_FALSE(find_program("ffmpeg", ""));
}

TEST(VideoRecordingTest, FfmpegReadsRawPicturesAtTheDisplaysExactRate) {
  struct Case {
    const char* path;
    VideoSize size;
    std::vector<std::string> expected;  // in this order, not necessarily adjacent
  };
  // ffmpeg applies options to the file that follows them, so those describing the input must come
  // before -i; raw pictures have no header to tell their size, format or rate. The rate stays a
  // fraction, about 70.086 a second, since a rounded one would drift over a long recording.
  const std::vector<Case> cases = {
      {"show.mp4",
       kDefaultVideoSize,
       {"-pixel_format", "yuv420p", "-video_size", "1600x1200", "-framerate", "25175000/359200", "-colorspace", "bt709",
        "-i", "pipe:0", "-aspect", "4:3", "libx264", "mp4", "file:show.mp4"}},
      {"show.mkv", {720, 400}, {"bgr0", "720x400", "25175000/359200", "rgb", "pipe:0", "4:3", "ffv1", "matroska"}},
      {"-odd name.webm", {640, 480}, {"yuv420p", "640x480", "25175000/359200", "libvpx-vp9", "webm"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> args = ffmpeg_arguments(c.path, c.size, 4);
    // Each search starts at the word found last, so a word that comes too early counts as missing.
    auto at = args.begin();
    for (const std::string& want : c.expected) {
      at = std::find(at, args.end(), want);
      ASSERT_NE(at, args.end()) << c.path << ": no " << want << " in its place";
    }
    // The prefix keeps a name such as "-odd name.webm" from being read as an option. The shell
    // script in stand_in also relies on the file being the last argument.
    EXPECT_EQ(args.back(), std::string("file:") + c.path);
  }
}

// The bytes of a bgr0 picture as its pixels.
std::vector<std::uint32_t> bgr0_pixels(const std::string& picture) {
  // The bytes run blue, green, red, 0, which a little-endian machine reads as 0x00RRGGBB, so the
  // result can be compared directly with RgbImage pixels.
  std::vector<std::uint32_t> pixels(picture.size() / 4);
  std::memcpy(pixels.data(), picture.data(), pixels.size() * 4);
  return pixels;
}

TEST(VideoPictureTest, EveryFrameSizeFillsTheVideoInWholeBlocks) {
  struct Case {
    int width, height, block_width, block_height;  // 0: not whole, the worked mapping instead
  };
  const auto [video_width, video_height] = kDefaultVideoSize;
  // 1600 x 1200 is 5 x 6 times 320 x 200 and 5 x 3 times 320 x 400. 1600 isn't a multiple of 720,
  // so those columns follow the worked period of 20 outputs, while the 400 rows are still 3 each.
  for (const Case& c : {Case{320, 200, 5, 6}, Case{320, 400, 5, 3}, Case{720, 400, 0, 3}}) {
    const platform::RgbImage frame = telling_image(c.width, c.height);
    std::string picture;
    make_video_picture(frame, kDefaultVideoSize, VideoPixels::bgr0, picture);
    ASSERT_EQ(picture.size(), static_cast<std::size_t>(video_width) * video_height * 4);
    const std::vector<std::uint32_t> out = bgr0_pixels(picture);
    // Looked up only when needed, since sources_of throws for 320 to 1600, which the table doesn't
    // list.
    const std::vector<int> worked_columns = c.block_width ? std::vector<int>{} : sources_of(c.width, video_width);
    for (int y = 0; y < video_height; ++y) {
      for (int x = 0; x < video_width; ++x) {
        const int column = c.block_width ? x / c.block_width : worked_columns[static_cast<std::size_t>(x)];
        const int row = y / c.block_height;
        ASSERT_EQ(out[static_cast<std::size_t>(y) * video_width + x],
                  frame.pixels[static_cast<std::size_t>(row) * c.width + column])
            << c.width << "x" << c.height << " at " << x << "," << y;
      }
    }
  }
}

// A picture's planes: luma, then the two chroma planes of half the size
// each way (rounded up).
struct Planes {
  VideoSize size;
  const std::string& bytes;
  int chroma_width() const { return (size.width + 1) / 2; }
  int luma(int x, int y) const {
    // Read through uint8_t, because a plain char may be signed and would turn 235 into -21.
    return static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(y) * size.width + x]);
  }
  // Plane 0 is Cb and plane 1 is Cr, both stored after the luma. At 17 x 9 luma takes 153 bytes
  // and each chroma plane 9 x 5 = 45, so Cr starts at byte 198.
  int chroma(int plane, int i, int j) const {
    const std::size_t luma_bytes = static_cast<std::size_t>(size.width) * size.height;
    const std::size_t chroma_bytes = static_cast<std::size_t>(chroma_width()) * ((size.height + 1) / 2);
    return static_cast<std::uint8_t>(
        bytes[luma_bytes + plane * chroma_bytes + static_cast<std::size_t>(j) * chroma_width() + i]);
  }
};

TEST(VideoPictureTest, YuvHasBt709sValuesInLimitedRange) {
  struct Colour {
    std::uint32_t rgb;
    int y, cb, cr;  // BT.709's, scaled to 16-235 and 16-240
  };
  // Red's luma is 16 + 219 x 0.2126 = 62.6, rounded to 63, and its Cr is at the upper limit of
  // 240. Greys have both chroma values at 128.
  const std::vector<Colour> colours = {{0x000000, 16, 128, 128}, {0xFFFFFF, 235, 128, 128}, {0x808080, 126, 128, 128},
                                       {0xFF0000, 63, 102, 240}, {0x00FF00, 173, 42, 26},   {0x0000FF, 32, 240, 118}};
  for (const VideoSize size : {kDefaultVideoSize, VideoSize{17, 9}}) {
    for (const Colour& c : colours) {
      const platform::RgbImage frame{320, 200, std::vector<std::uint32_t>(320 * 200, c.rgb)};
      std::string picture;
      make_video_picture(frame, size, VideoPixels::yuv420, picture);
      ASSERT_EQ(picture.size(), video_picture_bytes(size, VideoPixels::yuv420));
      const Planes planes{size, picture};
      const int last_x = size.width - 1, last_y = size.height - 1;
      const int last_i = planes.chroma_width() - 1, last_j = (size.height + 1) / 2 - 1;
      // The first and last sample of each plane would show a wrong plane offset or a badly handled
      // edge. At 17 x 9 the last chroma sample is (8, 4) and has only one pixel to stand for.
      for (const auto& [x, y, i, j] : {std::array{0, 0, 0, 0}, std::array{last_x, last_y, last_i, last_j}}) {
        EXPECT_EQ(planes.luma(x, y), c.y) << std::hex << c.rgb;
        EXPECT_EQ(planes.chroma(0, i, j), c.cb) << std::hex << c.rgb;
        EXPECT_EQ(planes.chroma(1, i, j), c.cr) << std::hex << c.rgb;
      }
    }
  }
}

TEST(VideoPictureTest, AChromaSampleIsTheMeanOfThePixelsItStandsFor) {
  // Columns red and blue in turn: a graphics pixel is 5 output pixels wide,
  // so chroma sample 2 (pixels 4 and 5) has one of each; sample 0 red only.
  platform::RgbImage frame{320, 200, std::vector<std::uint32_t>(320 * 200)};
  // The width is even, so the running index is odd exactly where the column is, in every row.
  for (std::size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = i % 2 ? 0x0000FF : 0xFF0000;
  std::string picture;
  make_video_picture(frame, kDefaultVideoSize, VideoPixels::yuv420, picture);
  const Planes planes{kDefaultVideoSize, picture};
  EXPECT_EQ(planes.chroma(0, 0, 0), 102);
  EXPECT_EQ(planes.chroma(1, 0, 0), 240);
  // (127.5, 0, 127.5) in BT.709: Cb 171.17, Cr 178.87.
  EXPECT_EQ(planes.chroma(0, 2, 0), 171);
  EXPECT_EQ(planes.chroma(1, 2, 0), 179);
  // Luma isn't averaged: pixel 4 keeps red's 63 and pixel 5 blue's 32.
  EXPECT_EQ(planes.luma(4, 0), 63);
  EXPECT_EQ(planes.luma(5, 0), 32);
}

// A stand-in for ffmpeg: it writes what it reads to the file its last
// argument names, or fails at once.
fs::path stand_in(const fs::path& folder, bool fails) {
  const fs::path script = folder / (fails ? "failing-ffmpeg" : "ffmpeg");
  // The empty loop leaves the last argument in `last`, and cat writes to it without its file:
  // prefix. exec turns the shell into cat, so waiting for the process means waiting for cat. The
  // stream is a temporary, closed at the end of this statement; a script still open for writing
  // may refuse to run.
  std::ofstream(script) << (fails ? "#!/bin/sh\nexit 7\n"
                                  : "#!/bin/sh\nfor last; do :; done\nexec cat > \"${last#file:}\"\n");
  fs::permissions(script, fs::perms::owner_all);
  return script;
}

// The expected bytes come from make_video_picture, so this is about the pipe and not the colours:
// nothing may be lost, doubled or reordered. The recorder isn't told the pixel format, so it has
// to choose the right one from the file's name.
TEST(VideoRecordingTest, PicturesReachTheRecordingProcessWholeAndInOrder) {
  struct Case {
    const char* name;
    VideoSize size;
    VideoPixels pixels;
  };
  for (const Case& c :
       {Case{"show.mp4", kDefaultVideoSize, VideoPixels::yuv420},
        Case{"show.mkv", kDefaultVideoSize, VideoPixels::bgr0}, Case{"show.webm", {640, 480}, VideoPixels::yuv420}}) {
    TempFolder folder;
    const fs::path video = folder.path() / c.name;
    std::vector<platform::RgbImage> frames;
    for (int i = 0; i < 12; ++i) frames.push_back(telling_image(i % 3 ? 320 : 720, i % 2 ? 200 : 400));
    // At a fixed rate each picture is one step of time, so an unchanged frame has to be sent as
    // well.
    frames.push_back(frames.back());  // a repeat
    VideoRecorder recorder(stand_in(folder.path(), false).string(), video.string(), c.size);
    std::string expected;
    for (const platform::RgbImage& frame : frames) {
      recorder.add(frame);
      std::string picture;
      make_video_picture(frame, c.size, c.pixels, picture);
      expected += picture;
    }
    // The file may be read only after this, since until then pictures can still be on their way.
    recorder.finish();
    std::ifstream in(video, std::ios::binary);
    const std::string got{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(got.size(), expected.size()) << c.name;
    // EXPECT_EQ would print both strings on a failure, and 13 bgr0 pictures of 7.68 MB make about
    // 100 MB.
    EXPECT_TRUE(got == expected) << c.name << ": the pictures differ";
  }
}

TEST(VideoRecordingTest, ARecordingProcessThatFailsIsReported) {
  TempFolder folder;
  const fs::path ffmpeg = stand_in(folder.path(), true);
  VideoRecorder recorder(ffmpeg.string(), (folder.path() / "show.mp4").string());
  // The process ends at once, but when that is noticed depends on timing: an add may already fail
  // to write, or only finish may see the exit status. Both are therefore inside the try.
  try {
    for (int i = 0; i < 3; ++i) recorder.add(telling_image(320, 200));
    recorder.finish();
    ADD_FAILURE() << "a recording whose ffmpeg failed was finished";
  } catch (const RecordingFailed& failure) {
    EXPECT_NE(std::string(failure.what()).find("show.mp4: ffmpeg"), std::string::npos) << failure.what();
  }
  // Nothing is left of it: neither the video nor its temporary.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1) << "only " << ffmpeg;
  EXPECT_THROW(VideoRecorder((folder.path() / "no-such-program").string(), "x.mp4"), RecordingFailed);
}

}  // namespace
}  // namespace unchained::frontends
