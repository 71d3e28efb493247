#pragma once
// One display frame: what the monitor shows for frame N, taken at the start
// of its vertical retrace from the adapter's state in force then.
//
// A raster frame (SoftwarePc::set_raster) shows the DAC as the beam met it:
// its picture is scan lines 0-399 of frame period N, from N * kTicksPerFrame
// up to the vertical blanking before retrace N, and each dot takes the DAC
// as it stood when the beam drew it. Graphics raster frames are 320 x 400,
// one row per scan line (mode 13h draws each of its 200 rows twice), so a
// change in the middle of a doubled row shows; text frames already have a
// row per scan line and stay 720 x 400.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/vga/dac_timeline.h"
#include "platform/vga/rgb_image.h"
#include "platform/vga/text_screen.h"
#include "platform/vga/vga_timing.h"

namespace unchained::platform {

class VgaAdapter;

// Graphics frames are 320x200, text frames 720x400 (80 columns of 9 dots).
inline constexpr int kGraphicsWidth = 320;
inline constexpr int kGraphicsHeight = 200;
inline constexpr int kTextWidth = 720;
inline constexpr int kTextHeight = static_cast<int>(kVisibleLines);
inline constexpr int kRasterGraphicsHeight = static_cast<int>(kVisibleLines);

// What a front-end last took of a display frame, kept to tell which rows
// of the next frame's picture differ from it (DisplayFrame::changed_rows).
class ShownPicture {
 public:
  void forget() { kind_ = Kind::none; }

 private:
  friend class DisplayFrame;
  enum class Kind { none, text, graphics };
  Kind kind_ = Kind::none;
  TextScreen text_;
  std::vector<std::uint8_t> indices_;  // a graphics picture's DAC indices, row after row
  std::array<std::uint32_t, kDacEntries> colours_{};
};

class DisplayFrame {
 public:
  // With `raster`, the DAC changes made since the previous frame was taken.
  DisplayFrame(const VgaAdapter& vga, std::uint64_t number, const DacTimeline* raster = nullptr);

  std::uint64_t number() const { return number_; }
  Tick time() const { return retrace_start(number_); }
  // When the beam starts the frame's first visible scan line.
  Tick picture_start() const { return number_ * kTicksPerFrame; }
  bool is_graphics() const;
  // What a text frame shows, cell by cell (not for graphics frames);
  // decoded on first use, so a frame nobody looks at costs nothing.
  const TextScreen& text_screen() const;
  bool is_raster() const { return raster_ != nullptr; }
  int width() const { return is_graphics() ? kGraphicsWidth : kTextWidth; }
  int height() const {
    if (!is_graphics()) return kTextHeight;
    return raster_ ? kRasterGraphicsHeight : kGraphicsHeight;
  }

  // Converts the frame to RGB pixels; `out` keeps its storage between calls.
  void render(RgbImage& out) const;

  // The rows of render()'s picture that differ from the picture `shown`
  // holds, which then holds this frame's: none when nothing changed, all
  // of them after a picture of another kind or none, and for a raster
  // frame (the beam's DAC is not kept). Rows come as spans, top to bottom.
  std::vector<LineSpan> changed_rows(ShownPicture& shown) const;

 private:
  void render_graphics(RgbImage& out) const;
  void render_text(RgbImage& out) const;
  void render_graphics_raster(RgbImage& out) const;
  void render_text_raster(RgbImage& out) const;

  const VgaAdapter& vga_;
  std::uint64_t number_;
  const DacTimeline* raster_;
  mutable std::optional<TextScreen> text_;  // a frame lives on the PC's thread, in the hand-over
};

}  // namespace unchained::platform
