#pragma once
// The picture's layout: which artwork goes where, the rows and palette
// entries each piece may use, and the scroller frame.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace contentgen {

struct PictureElement {
  enum class Kind { pixels, logo };
  Kind kind = Kind::logo;
  std::filesystem::path source;
  int first_row = 0, last_row = 0;    // the rows the element must keep to
  std::vector<bool> allowed;           // by palette entry: which it may use
  std::string where;                   // file and line, for messages
};

struct ScrollerFrame {
  int left = 0, top = 0, right = 0, bottom = 0;  // the outer ring
  std::vector<std::uint8_t> rings;                // outermost first
  std::uint8_t inside = 0;
};

struct PictureLayout {
  std::vector<PictureElement> elements;  // drawn in this order
  ScrollerFrame frame;
};

// Sources named in the layout are relative to its folder.
PictureLayout read_picture_layout(const std::filesystem::path& path);

}  // namespace contentgen
