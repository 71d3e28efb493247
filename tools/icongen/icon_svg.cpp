/*
 * Turns the mark into SVG text, scanning it row by row and appending one rectangle per run to a
 * string that is finally wrapped in the document's header and closing tag. Position and block size
 * come from the same framing as the PNGs, here for a fixed side.
 */
#include "icon_svg.h"

#include <cstdio>
#include <string>

#include "icon_frame.h"

namespace icongen {

namespace {

constexpr int kSide = 256;

std::string hex_colour(Colour c) {
  // Holds '#', six hex digits and the terminating null exactly.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

std::string rect(int x, int y, int width, int height, Colour c) {
  return "  <rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(width) +
         "\" height=\"" + std::to_string(height) + "\" fill=\"" + hex_colour(c) + "\"/>\n";
}

}  // namespace

std::string icon_svg(const MarkPixels& mark, const unchained::Palette& palette) {
  const IconFrame frame = frame_mark(mark, kSide);
  std::string rects;
  for (int y = 0; y < mark.height; ++y)
    for (int x = 0; x < mark.width;) {
      const std::uint8_t entry = mark.at(x, y);
      if (entry == 0) {
        ++x;
        continue;
      }
      const Colour c = entry_colour(palette, entry);
      // Runs are compared by colour, so different entries that show the same colour join. Entry 0
      // is tested separately because it has a palette colour too, yet must end the run.
      int end = x + 1;
      while (end < mark.width && mark.at(end, y) != 0 && entry_colour(palette, mark.at(end, y)) == c) ++end;
      // With left 8 and block 10, a run from x 2 to end 5 starts at 28 and is 30 wide.
      rects += rect(frame.left + x * frame.block, frame.top + y * frame.block, (end - x) * frame.block, frame.block, c);
      x = end;
    }
  const std::string side = std::to_string(kSide);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!-- Generated from the show's mark (content/picture/mark.txt) by icongen. -->\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         side + "\" height=\"" + side + "\" viewBox=\"0 0 " + side + " " + side +
         "\" shape-rendering=\"crispEdges\">\n" + rects + "</svg>\n";
}

}  // namespace icongen
