// The inspector's picture (--inspect) as a shot writes it: at a show frame
// it holds the 256 DAC entries in the colours the DAC held, the four planes
// byte for byte, and the register table with every register's name and
// value; at a text frame, the font in plane 2 as a glyph sheet. What the
// picture is compared with is read from the PC itself, in a second run of
// the same script stopped at the same frame.

#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "control/intro.h"
#include "frontends/common/run_start.h"
#include "frontends/inspector/canvas.h"
#include "frontends/inspector/inspector_view.h"
#include "frontends/inspector/layout.h"
#include "frontends/native/run.h"
#include "platform/vga/register_view.h"

namespace unchained::frontends::inspector {
namespace {

namespace fs = std::filesystem;

struct TempFolder {
  TempFolder() : path(fs::temp_directory_path() / ("unchained-inspector-" + std::to_string(::getpid()))) {
    fs::create_directories(path);
  }
  ~TempFolder() { fs::remove_all(path); }
  fs::path path;
};

platform::RgbImage read_png(const fs::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  platform::RgbImage out;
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

std::uint32_t at(const platform::RgbImage& image, int x, int y) {
  return image
      .pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)];
}

// What the machine held at one frame's hand-over.
struct MachineAtFrame {
  std::array<std::uint8_t, platform::kDacBytes> dac{};
  std::vector<std::array<std::uint8_t, platform::kPlanes>> memory;
  platform::RegisterFiles registers;
  bool graphics = false;
  std::uint8_t font_select = 0;
};

// A run of `options` as the front-ends start it, stopped at frame `n`.
MachineAtFrame machine_at(const RunOptions& options, std::uint64_t n) {
  struct Stopper final : platform::FrameSink {
    platform::SoftwarePc* machine = nullptr;
    const RunOptions* options = nullptr;
    std::uint64_t n = 0;
    MachineAtFrame seen;
    void on_display_frame(const platform::DisplayFrame& frame, platform::KeyboardLine& line) override {
      for (const ScriptedKey& key : options->keys)
        if (key.frame == frame.number()) line.send(key.byte);
      if (frame.number() < n) return;
      const platform::VgaAdapter& vga = machine->vga();
      seen.dac = vga.dac;
      seen.memory.assign(vga.memory.begin(), vga.memory.end());
      seen.registers = platform::RegisterFiles::of(vga);
      seen.graphics = frame.is_graphics();
      seen.font_select = vga.sequencer[platform::kSeqCharacterMapSelect];
      throw platform::HostStop{0};
    }
  } stopper;
  platform::SoftwarePc machine;
  stopper.machine = &machine;
  stopper.options = &options;
  stopper.n = n;
  start_run(machine, options, stopper);
  Intro intro(machine);
  try {
    intro.run();
  } catch (const platform::HostStop&) {
  }
  return stopper.seen;
}

RunOptions scripted_run() {
  RunOptions options;
  options.headless = true;
  options.keys = {{0, 0x81}};  // Escape released: on from the loader screen
  return options;
}

platform::RgbImage inspector_shot(RunOptions options, std::uint64_t frame, const TempFolder& folder) {
  options.inspect = true;
  options.frame_limit = frame + 1;
  const fs::path file = folder.path / ("frame-" + std::to_string(frame) + ".png");
  options.shots = {{frame, file.string()}};
  run_intro(options);  // stopped by the frame bound
  return read_png(file);
}

std::uint32_t dac_rgb(const std::array<std::uint8_t, platform::kDacBytes>& dac, unsigned entry) {
  return platform::RgbImage::rgb(platform::widen_dac(dac[3 * entry]), platform::widen_dac(dac[3 * entry + 1]),
                                 platform::widen_dac(dac[3 * entry + 2]));
}

// Text in the panels' font at (x, y): every dot of it in the shot is
// `ink`, and no other pixel of its cells is.
::testing::AssertionResult shows_text(const platform::RgbImage& shot, int x, int y, std::string_view text,
                                      std::uint32_t ink) {
  platform::RgbImage expected;
  Canvas canvas(expected, shot.width, shot.height, 0);
  canvas.text(x, y, text, 1);
  for (int py = y; py < y + kGlyphSize; ++py) {
    for (int px = x; px < x + static_cast<int>(text.size()) * kGlyphSize; ++px) {
      const bool dot = at(expected, px, py) == 1;
      if (dot != (at(shot, px, py) == ink)) {
        return ::testing::AssertionFailure() << "\"" << text << "\" at (" << x << ", " << y << "): pixel (" << px
                                             << ", " << py << ") is " << std::hex << at(shot, px, py);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(InspectorShotTest, AShowFrameHoldsTheDacThePlanesAndTheRegistersOfTheMachine) {
  constexpr std::uint64_t kFrame = 600;
  TempFolder folder;
  const platform::RgbImage shot = inspector_shot(scripted_run(), kFrame, folder);
  ASSERT_EQ(shot.width, kWidth);
  ASSERT_EQ(shot.height, kHeight);
  const MachineAtFrame machine = machine_at(scripted_run(), kFrame);
  ASSERT_TRUE(machine.graphics) << "frame " << kFrame << " is the show's";

  // The 256 swatches, inside their outlines.
  for (unsigned entry = 0; entry < platform::kDacEntries; ++entry) {
    const Rect swatch = dac_swatch(entry);
    for (int y = swatch.y + 1; y < swatch.y + swatch.height - 1; ++y)
      for (int x = swatch.x + 1; x < swatch.x + swatch.width - 1; ++x)
        ASSERT_EQ(at(shot, x, y), dac_rgb(machine.dac, entry))
            << "DAC entry " << entry << " at (" << x << ", " << y << ")";
  }
  // The four planes, a pixel a byte in the DAC's colours.
  for (unsigned p = 0; p < platform::kPlanes; ++p) {
    for (std::uint32_t offset = 0; offset < platform::kPlaneBytes; ++offset) {
      const Point where = plane_byte_at(p, offset);
      ASSERT_EQ(at(shot, where.x, where.y), dac_rgb(machine.dac, machine.memory[offset][p]))
          << "plane " << p << " offset " << offset;
    }
  }
  // Every register's name and value in its row, under its file's heading;
  // changed since the frame before or not, in the ink of either.
  int y = kRegisters.y;
  const auto rows = platform::register_rows(machine.registers, nullptr);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i == 0 || rows[i - 1].file != rows[i].file) {
      EXPECT_TRUE(shows_text(shot, kRegisters.x, y, platform::register_file_name(rows[i].file), colour::kTitle));
      y += kLine;
    }
    const bool changed = at(shot, kRegisters.x + kRegisters.width - 1, y) == colour::kChangedBack;
    const std::uint32_t ink = changed ? colour::kChanged : colour::kText;
    char value[3];
    std::snprintf(value, sizeof value, "%02X", rows[i].value);
    EXPECT_TRUE(shows_text(shot, kRegisters.x + kRegisterNameX, y, rows[i].name, ink));
    EXPECT_TRUE(shows_text(shot, kRegisters.x + kRegisterValueX, y, value, ink));
    y += kLine;
  }
}

TEST(InspectorShotTest, ATextFrameShowsTheFontInPlaneTwoAsAGlyphSheet) {
  constexpr std::uint64_t kFrame = 5;  // the loader screen
  TempFolder folder;
  const platform::RgbImage shot = inspector_shot(scripted_run(), kFrame, folder);
  const MachineAtFrame machine = machine_at(scripted_run(), kFrame);
  ASSERT_FALSE(machine.graphics);
  ASSERT_EQ(shot.width, kWidth);
  const std::uint32_t map = platform::character_map_offset(platform::character_map_a(machine.font_select));
  for (const unsigned c : {0x01u, 0x41u, 0x67u, 0xB2u, 0xDBu}) {
    for (unsigned line = 0; line < 16; ++line) {
      const std::uint8_t bits =
          machine.memory[map + c * platform::kGlyphSlotBytes + line][platform::kCharacterGeneratorPlane];
      for (int dot = 0; dot < 8; ++dot) {
        const int x = kGlyphs.x + static_cast<int>(c % 32) * kGlyphPitchX + dot;
        const int y = kGlyphs.y + static_cast<int>(c / 32) * kGlyphPitchY + static_cast<int>(line);
        EXPECT_EQ(at(shot, x, y) == colour::kText, ((bits >> (7 - dot)) & 1) != 0)
            << "glyph " << c << " line " << line << " dot " << dot;
      }
    }
  }
}

// The window composes each frame's picture into one of a few pictures it
// passes between its threads, drawing again only what changed there: every
// picture so drawn must be the one drawn afresh, through text and graphics
// frames, page flips and a pointer moving over the DAC grid.
TEST(InspectorPictureTest, APictureDrawnAgainOverAnOlderOneIsThePictureDrawnAfresh) {
  struct Capturing final : platform::FrameSink {
    platform::SoftwarePc* machine = nullptr;
    const Intro* intro = nullptr;
    std::vector<std::uint64_t> frames;
    std::vector<InspectorCapture> captures;
    void on_display_frame(const platform::DisplayFrame& frame, platform::KeyboardLine& line) override {
      if (frame.number() == 0) line.send(0x81);
      if (std::find(frames.begin(), frames.end(), frame.number()) == frames.end()) return;
      platform::RgbImage display;
      frame.render(display);
      const IntroView view = intro->view();
      capture_inspection(frame, display, platform::MachineView(*machine), &view, captures.emplace_back());
      if (frame.number() == frames.back()) throw platform::HostStop{0};
    }
  } sink;
  sink.frames = {5, 6, 170, 300, 301, 302, 303, 600};
  platform::SoftwarePc machine;
  sink.machine = &machine;
  RunOptions options;
  start_run(machine, options, sink);
  machine.set_watched(true);
  Intro intro(machine);
  sink.intro = &intro;
  try {
    intro.run();
  } catch (const platform::HostStop&) {
  }
  ASSERT_EQ(sink.captures.size(), sink.frames.size());

  PictureMemo memo;
  std::array<platform::RgbImage, 3> pictures;  // used in turn, as the window's are
  const std::vector<std::optional<unsigned>> pointer = {std::nullopt, 7u, 7u, 200u, std::nullopt, 96u, 96u, 255u};
  for (std::size_t i = 0; i < sink.captures.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "frame " << sink.frames[i]);
    platform::RgbImage& again = pictures[i % pictures.size()];
    compose_inspector(sink.captures[i], pointer[i], "status", again, &memo);
    platform::RgbImage afresh;
    compose_inspector(sink.captures[i], pointer[i], "status", afresh);
    ASSERT_EQ(again.pixels.size(), afresh.pixels.size());
    for (std::size_t p = 0; p < afresh.pixels.size(); ++p) {
      ASSERT_EQ(again.pixels[p], afresh.pixels[p])
          << "pixel (" << p % kWidth << ", " << p / kWidth << ") of the picture drawn again";
    }
  }
}

}  // namespace
}  // namespace unchained::frontends::inspector
