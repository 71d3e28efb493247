#pragma once
// How many colours the terminal shows, and the frame's colours brought
// down to them. A terminal that says it takes 24-bit colour (COLORTERM
// truecolor or 24bit, or a terminfo colour count of 2^24) gets the frame's
// own colours; one of 256 colours gets the nearest of the xterm 6x6x6 cube
// and its 24-step grey ramp; any other the nearest of the 16 ANSI colours,
// taken as the VGA's 16 text colours (what the Linux console shows).
// Nearest is judged in OKLab, where distances follow what the eye sees.
//
// Reduced colours are the terminal's indexed ones (terminal_painter.h).
// The 256-colour palette leaves out the first 16, which terminals let
// their users change.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "frontends/terminal/terminal_painter.h"

namespace unchained::frontends {

enum class ColourDepth : std::uint8_t { direct, indexed_256, ansi_16 };

// The depth a terminal takes: from COLORTERM, else its terminfo entry's
// colour count where there is one, else its name (*-256color).
ColourDepth colour_depth(std::string_view colorterm, std::string_view term, std::optional<int> terminfo_colours);
// The same from the process's environment and the terminfo database.
ColourDepth colour_depth_here();

// The RGB a terminal shows for indexed colour n (its usual palette).
std::uint32_t indexed_rgb(unsigned n);

class ColourReducer {
 public:
  explicit ColourReducer(ColourDepth depth);
  ColourDepth depth() const { return depth_; }

  // `rgb` (0x00RRGGBB) as the terminal is to be given it.
  std::uint32_t reduce(std::uint32_t rgb);
  // Every cell of `grid` so, each left in the one form of its look.
  void reduce(CellGrid& grid);

 private:
  unsigned nearest(std::uint32_t rgb) const;

  ColourDepth depth_;
  unsigned first_candidate_ = 0;                     // the palette's first index
  std::vector<std::array<float, 3>> candidate_lab_;  // from it on
  // The nearest index by colour at the DAC's 6 bits a channel, one more
  // than the index once known (0: not yet).
  std::vector<std::uint16_t> nearest_;
};

}  // namespace unchained::frontends
