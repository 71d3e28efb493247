#include "platform/vga/display_frame.h"

#include "platform/vga/text_display.h"
#include "platform/vga/vga_adapter.h"

#include <algorithm>
#include <array>

namespace unchained::platform {

namespace {

using RgbTable = std::array<std::uint32_t, kDacEntries>;

std::uint32_t dac_colour(const std::array<std::uint8_t, kDacBytes>& dac, unsigned entry) {
  return RgbImage::rgb(widen_dac(dac[entry * 3]), widen_dac(dac[entry * 3 + 1]), widen_dac(dac[entry * 3 + 2]));
}

RgbTable dac_colours(const VgaAdapter& vga) {
  RgbTable table{};
  for (unsigned i = 0; i < kDacEntries; ++i) table[i] = dac_colour(vga.dac, i & vga.pel_mask);
  return table;
}

void resize(RgbImage& out, int width, int height) {
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<std::size_t>(width) * height);
}

// The DAC indices of one graphics row. The unchained show's rows are 320
// consecutive bytes of video memory (each address gives the four planes'
// pixels in order), which are returned in place; other layouts are
// gathered into `scratch`.
const std::uint8_t* graphics_row(const VgaAdapter& vga, const CrtcAddressing& addressing, int y,
                                 std::array<std::uint8_t, kGraphicsWidth>& scratch) {
  const std::uint32_t row = vga.latched_display_start() + addressing.row_advance * static_cast<std::uint32_t>(y);
  const std::uint32_t first = addressing.plane_offset(row);
  if (addressing.is_byte_mode() && first + kGraphicsWidth / 4 <= kPlaneBytes) return vga.memory[first].data();
  for (std::uint32_t c = 0; c < kGraphicsWidth / 4; ++c) {
    // Each character clock shows the four planes' bytes at one address.
    const auto& bytes = vga.memory[addressing.plane_offset(row + c)];
    for (unsigned p = 0; p < kPlanes; ++p) scratch[kPlanes * c + p] = bytes[p];
  }
  return scratch.data();
}

// Pixel x of a line `width` pixels wide is drawn at dot x * 640 / width of
// the line's 640 visible dots.
int first_pixel_at_or_after(Tick dot, int width) {
  if (dot >= kVisibleDots) return width;
  return static_cast<int>((dot * static_cast<Tick>(width) + kVisibleDots - 1) / kVisibleDots);
}

// Index of a text dot that is plain black rather than a DAC colour.
constexpr std::uint16_t kNoDacEntry = kDacEntries;

// The DAC as the beam meets it through one frame's picture: it starts from
// the adapter's DAC with every change made since the picture began undone,
// and replays them as the beam passes their time.
class BeamDac {
 public:
  BeamDac(const VgaAdapter& vga, const std::vector<DacChange>& changes, Tick picture_start)
      : changes_(changes), dac_(vga.dac), pel_mask_(vga.pel_mask), next_(changes.size()) {
    while (next_ > 0 && changes_[next_ - 1].time >= picture_start) {
      --next_;
      set(changes_[next_], changes_[next_].before);
    }
    for (unsigned i = 0; i < kDacEntries; ++i) table_[i] = dac_colour(dac_, i & pel_mask_);
    table_[kNoDacEntry] = 0;
  }

  // One scan line from the DAC indices of its `width` pixels.
  template <typename Index>
  void draw_line(Tick line_start, const Index* indices, int width, std::uint32_t* out) {
    int x = 0;
    while (next_ < changes_.size() && changes_[next_].time < line_start + kVisibleDots) {
      const Tick time = changes_[next_].time;
      const int until = first_pixel_at_or_after(time > line_start ? time - line_start : 0, width);
      for (; x < until; ++x) out[x] = table_[indices[x]];
      set(changes_[next_], changes_[next_].after);
      ++next_;
    }
    for (; x < width; ++x) out[x] = table_[indices[x]];
  }

 private:
  void set(const DacChange& change, std::uint8_t value) {
    if (change.slot == kPelMaskSlot) {
      pel_mask_ = value;
      for (unsigned i = 0; i < kDacEntries; ++i) table_[i] = dac_colour(dac_, i & pel_mask_);
      return;
    }
    dac_[change.slot] = value;
    const unsigned entry = change.slot / 3u;
    if (pel_mask_ == 0xFF) {
      table_[entry] = dac_colour(dac_, entry);
      return;
    }
    for (unsigned i = 0; i < kDacEntries; ++i)
      if ((i & pel_mask_) == entry) table_[i] = dac_colour(dac_, entry);
  }

  const std::vector<DacChange>& changes_;
  std::array<std::uint8_t, kDacBytes> dac_;
  std::uint8_t pel_mask_;
  std::size_t next_;
  std::array<std::uint32_t, kDacEntries + 1> table_{};
};

bool dac_changed_since(const DacTimeline& timeline, Tick t) {
  return !timeline.changes().empty() && timeline.changes().back().time >= t;
}

}  // namespace

DisplayFrame::DisplayFrame(const VgaAdapter& vga, std::uint64_t number, const DacTimeline* raster)
    : vga_(vga), number_(number), raster_(raster) {}

const TextScreen& DisplayFrame::text_screen() const {
  if (!text_) text_.emplace(vga_, number_);
  return *text_;
}

bool DisplayFrame::is_graphics() const { return vga_.graphics[kGcMisc] & kGcGraphicsMode; }

void DisplayFrame::render(RgbImage& out) const {
  if (is_graphics()) {
    if (raster_) {
      render_graphics_raster(out);
    } else {
      render_graphics(out);
    }
  } else {
    if (raster_) {
      render_text_raster(out);
    } else {
      render_text(out);
    }
  }
}

void DisplayFrame::render_graphics(RgbImage& out) const {
  resize(out, kGraphicsWidth, kGraphicsHeight);
  const RgbTable colours = dac_colours(vga_);
  const CrtcAddressing addressing = vga_.crtc_addressing();
  std::array<std::uint8_t, kGraphicsWidth> scratch;
  std::uint32_t* dst = out.pixels.data();
  for (int y = 0; y < kGraphicsHeight; ++y) {
    const std::uint8_t* src = graphics_row(vga_, addressing, y, scratch);
    for (int x = 0; x < kGraphicsWidth; x += 4, src += 4, dst += 4) {
      // One load for four pixels; the shifts keep plane order on any host.
      const std::uint32_t word = std::uint32_t{src[0]} | (std::uint32_t{src[1]} << 8) | (std::uint32_t{src[2]} << 16) |
                                 (std::uint32_t{src[3]} << 24);
      dst[0] = colours[word & 0xFF];
      dst[1] = colours[(word >> 8) & 0xFF];
      dst[2] = colours[(word >> 16) & 0xFF];
      dst[3] = colours[word >> 24];
    }
  }
}

void DisplayFrame::render_graphics_raster(RgbImage& out) const {
  resize(out, kGraphicsWidth, kRasterGraphicsHeight);
  BeamDac beam(vga_, raster_->changes(), picture_start());
  const CrtcAddressing addressing = vga_.crtc_addressing();
  std::array<std::uint8_t, kGraphicsWidth> scratch;
  for (int line = 0; line < kRasterGraphicsHeight; ++line) {
    const std::uint8_t* indices = graphics_row(vga_, addressing, line / 2, scratch);
    beam.draw_line(picture_start() + static_cast<Tick>(line) * kDotsPerLine, indices, kGraphicsWidth,
                   out.pixels.data() + static_cast<std::size_t>(line) * kGraphicsWidth);
  }
}

void DisplayFrame::render_text(RgbImage& out) const { render_text_screen(text_screen(), out); }

void DisplayFrame::render_text_raster(RgbImage& out) const {
  // With the DAC unchanged since the picture began, the beam met the DAC
  // the retrace sees.
  if (!dac_changed_since(*raster_, picture_start())) {
    render_text(out);
    return;
  }
  // The text display is drawn once in DAC indices, which are then
  // coloured line by line.
  RgbImage indices;
  render_text_dac_indices(text_screen(), kNoDacEntry, indices);
  resize(out, indices.width, indices.height);

  BeamDac beam(vga_, raster_->changes(), picture_start());
  for (int line = 0; line < indices.height; ++line) {
    const std::size_t row = static_cast<std::size_t>(line) * indices.width;
    beam.draw_line(picture_start() + static_cast<Tick>(line) * kDotsPerLine, indices.pixels.data() + row, indices.width,
                   out.pixels.data() + row);
  }
}

namespace {
// Adds `lines` to the spans, joining it to the last one when they touch.
void add_line(std::vector<LineSpan>& spans, LineSpan lines) {
  if (lines.first >= lines.end) return;
  if (!spans.empty() && spans.back().end == lines.first) {
    spans.back().end = lines.end;
  } else {
    spans.push_back(lines);
  }
}
}  // namespace

std::vector<LineSpan> DisplayFrame::changed_rows(ShownPicture& shown) const {
  std::vector<LineSpan> changed;
  if (raster_) {
    shown.forget();
    changed.push_back({0, height()});
    return changed;
  }
  if (!is_graphics()) {
    const TextScreen& now = text_screen();
    const bool comparable = shown.kind_ == ShownPicture::Kind::text && now.draws_cells_as(shown.text_);
    for (int r = 0; r < now.rows(); ++r) {
      const auto cells = now.row(r);
      if (!comparable || !std::equal(cells.begin(), cells.end(), shown.text_.row(r).begin())) {
        add_line(changed, now.lines_of_row(r));
      }
    }
    shown.kind_ = ShownPicture::Kind::text;
    shown.text_ = now;
    return changed;
  }
  const RgbTable colours = dac_colours(vga_);
  const bool comparable = shown.kind_ == ShownPicture::Kind::graphics && colours == shown.colours_;
  const CrtcAddressing addressing = vga_.crtc_addressing();
  std::array<std::uint8_t, kGraphicsWidth> scratch;
  shown.indices_.resize(std::size_t{kGraphicsWidth} * kGraphicsHeight);
  for (int y = 0; y < kGraphicsHeight; ++y) {
    const std::uint8_t* row = graphics_row(vga_, addressing, y, scratch);
    std::uint8_t* kept = shown.indices_.data() + static_cast<std::size_t>(y) * kGraphicsWidth;
    if (comparable && std::equal(row, row + kGraphicsWidth, kept)) continue;
    add_line(changed, {y, y + 1});
    std::copy(row, row + kGraphicsWidth, kept);
  }
  shown.kind_ = ShownPicture::Kind::graphics;
  shown.colours_ = colours;
  return changed;
}

}  // namespace unchained::platform
