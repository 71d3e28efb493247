#pragma once
// The kitty graphics protocol, as far as the show needs it: the query that
// says whether a terminal speaks it, and a picture sent whole as a PNG (in
// base64, in escape sequences of at most 4096 characters of it) and
// placed over a rectangle of cells, scaled there by the terminal. The
// picture has an id and a placement id of its own, so each one sent
// replaces the last where it stands, without flicker; the terminal is
// asked not to answer. A frame whose pixels and place are those already
// shown costs nothing.

#include <cstdint>
#include <string>
#include <string_view>

#include "frontends/terminal/terminal_fit.h"
#include "frontends/terminal/terminal_png.h"
#include "platform/vga/rgb_image.h"

namespace unchained::frontends {

// A 1x1 RGB picture to query with, which the terminal does not keep; a
// terminal that speaks the protocol answers ESC _ G i=31;OK ESC \.
inline constexpr std::string_view kKittyQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
inline constexpr unsigned kKittyQueryId = 31;
// Takes the show's picture away, and its data with it.
inline constexpr std::string_view kKittyRemove = "\x1b_Ga=d,d=I,i=70,q=2\x1b\\";

// `bytes` in base64 (the standard alphabet, padded), appended to `out`.
void put_base64(std::string_view bytes, std::string& out);

// The escape sequences that send `png` and place it over `columns` x
// `rows` cells from the cursor, the cursor left where it is.
void put_kitty_picture(std::string_view png, int columns, int rows, std::string& out);

class KittyPictures {
 public:
  // Appends what shows `image` over `place`; nothing where it is shown there already.
  void show(const platform::RgbImage& image, const CellRect& place, std::string& out);
  // Appends what takes the picture away, where one is shown.
  void hide(std::string& out);
  // What the terminal shows is unknown: the next picture is sent whatever it is.
  void forget();

 private:
  PngEncoder encoder_;
  std::string png_;
  bool shown_ = false;
  platform::RgbImage shown_image_;
  CellRect shown_place_;
};

}  // namespace unchained::frontends
