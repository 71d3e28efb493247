/*
 * Takes a still copy of the video memory together with the few register values needed to find the
 * picture in it. The constructor copies everything at once, so later writes to the adapter don't
 * reach the view.
 */
#include "platform/vga/plane_view.h"

#include "platform/vga/vga_adapter.h"

namespace unchained::platform {

namespace {
std::uint32_t bytes_shown(const VgaAdapter& vga) {
  const std::uint8_t max_scan = vga.crtc[kCrtcMaxScanLine];
  const unsigned row_lines = row_scan_lines(max_scan) * scan_line_repeat(max_scan);
  // Rounded up, so a last row that is cut off still counts: 400 lines in rows of 15 give 27.
  const auto rows = static_cast<std::uint32_t>((kVisibleLines + row_lines - 1) / row_lines);
  const CrtcAddressing addressing = vga.crtc_addressing();
  const std::uint32_t bytes = rows * (addressing.row_advance << addressing.shift);
  return bytes < kPlaneBytes ? bytes : kPlaneBytes;
}
}  // namespace

PlaneView::PlaneView(const VgaAdapter& vga)
    : memory_(vga.memory.begin(), vga.memory.end()),
      display_start_(vga.latched_display_start()),
      graphics_(vga.graphics[kGcMisc] & kGcGraphicsMode),
      shown_offset_(vga.crtc_addressing().plane_offset(vga.latched_display_start())),
      shown_bytes_(bytes_shown(vga)),
      map_select_(vga.sequencer[kSeqCharacterMapSelect]),
      glyph_lines_(row_scan_lines(vga.crtc[kCrtcMaxScanLine])) {}

}  // namespace unchained::platform
