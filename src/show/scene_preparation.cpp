/*
 * Builds the show's starting display in a fixed order, to be run before the first frame. The mode
 * set comes first because it loads a default palette and clears the screen, which would undo the
 * later steps. Black follows at once, so the picture is copied unseen. Painting changes the
 * private picture, and the copy then splits it over the four planes of both pages.
 */
#include "show/scene_preparation.h"

#include <algorithm>

#include "platform/vga/vga_registers.h"
#include "shared/planar_page.h"

namespace unchained {

namespace {
using platform::kCrtcModeControl;
using platform::kCrtcUnderline;
using platform::kSeqMemoryMode;
using platform::VgaUnit;
constexpr unsigned kWidth = 320;
}  // namespace

void ScenePreparation::prepare_scene() {
  enter_unchained_mode();
  black_out_palette();
  fill_strip();
  paint_backdrop_gradient();  // before the copy: the pages take the painted picture
  copy_picture_to_pages();
}

void ScenePreparation::enter_unchained_mode() {
  pc_.vga_set_mode(0x13);
  // Chain 4 off: an offset addresses one byte in each of the four planes.
  const std::uint8_t memory_mode = pc_.vga_read_reg(VgaUnit::sequencer, kSeqMemoryMode);
  pc_.vga_write_reg(VgaUnit::sequencer, kSeqMemoryMode, memory_mode & 0xF7);
  // The CRTC reads those bytes in order: double-word addressing off, byte mode on.
  const std::uint8_t underline = pc_.vga_read_reg(VgaUnit::crtc, kCrtcUnderline);
  pc_.vga_write_reg(VgaUnit::crtc, kCrtcUnderline, underline & 0xBF);
  const std::uint8_t mode_control = pc_.vga_read_reg(VgaUnit::crtc, kCrtcModeControl);
  pc_.vga_write_reg(VgaUnit::crtc, kCrtcModeControl, mode_control | 0x40);
}

void ScenePreparation::black_out_palette() {
  // The first frame loads WorkingPalette before composing a new one, so the buffer must be black
  // as well as the DAC.
  state_.WorkingPalette.fill(0);
  pc_.load_dac(state_.WorkingPalette);
}

void ScenePreparation::fill_strip() {
  std::fill(state_.ScrollStrip.begin(), state_.ScrollStrip.begin() + kStripFillBytes, kStripFill);
}

void ScenePreparation::paint_backdrop_gradient() {
  for (unsigned row = 0; row < backdrop::kRows; ++row) {
    const auto colour = static_cast<std::uint8_t>(backdrop::kFirstEntry + row);
    auto* line = picture_.data() + row * kWidth;
    // Only pixels of value 0 are background. Giving each row its own palette entry lets the bars
    // move by palette changes alone.
    std::replace(line, line + kWidth, std::uint8_t{0}, colour);
  }
}

void ScenePreparation::copy_picture_to_pages() {
  for (unsigned plane = 0; plane < 4; ++plane) {
    pc_.set_map_mask(static_cast<std::uint8_t>(1u << plane));
    for (std::uint16_t o = 0; o < planar::kPageBytes; ++o) {
      // Four neighbouring pixels share an offset: the pixel at x = 5 in the top row is plane 1,
      // offset 1.
      const std::uint8_t pixel = picture_[4u * o + plane];
      pc_.planar_write(o, pixel);
      pc_.planar_write(static_cast<std::uint16_t>(planar::kPageBytes + o), pixel);
    }
  }
}

}  // namespace unchained
