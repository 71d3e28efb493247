#include "frontends/terminal/terminal_kitty.h"

#include <algorithm>

namespace unchained::frontends {

namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kChunk = 4096;  // base64 characters an escape sequence carries at most

}  // namespace

void put_base64(std::string_view bytes, std::string& out) {
  out.reserve(out.size() + (bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const auto v = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]) << 16 |
                                              static_cast<unsigned char>(bytes[i + 1]) << 8 |
                                              static_cast<unsigned char>(bytes[i + 2]));
    for (const int shift : {18, 12, 6, 0}) out.push_back(kBase64[(v >> shift) & 0x3F]);
  }
  const std::size_t left = bytes.size() - i;
  if (left == 0) return;
  std::uint32_t v = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
  if (left == 2) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
  out.push_back(kBase64[(v >> 18) & 0x3F]);
  out.push_back(kBase64[(v >> 12) & 0x3F]);
  out.push_back(left == 2 ? kBase64[(v >> 6) & 0x3F] : '=');
  out.push_back('=');
}

void put_kitty_picture(std::string_view png, int columns, int rows, std::string& out) {
  std::string encoded;
  put_base64(png, encoded);
  // PNG (f=100), transmitted and placed (a=T) as image 70, placement 1,
  // over columns x rows cells, quietly (q=2), the cursor not moved (C=1).
  std::size_t at = 0;
  do {
    const std::size_t size = std::min(kChunk, encoded.size() - at);
    const bool more = at + size < encoded.size();
    out += "\x1b_G";
    if (at == 0) {
      out += "a=T,f=100,i=70,p=1,q=2,C=1,c=" + std::to_string(columns) + ",r=" + std::to_string(rows) + ",";
    }
    out += more ? "m=1;" : "m=0;";
    out.append(encoded, at, size);
    out += "\x1b\\";
    at += size;
  } while (at < encoded.size());
}

void KittyPictures::show(const platform::RgbImage& image, const CellRect& place, std::string& out) {
  if (shown_ && place == shown_place_ && image.width == shown_image_.width && image.height == shown_image_.height &&
      image.pixels == shown_image_.pixels)
    return;
  encoder_.encode(image, png_);
  if (png_.empty()) return;
  out += "\x1b[" + std::to_string(place.top + 1) + ";" + std::to_string(place.left + 1) + "H";
  put_kitty_picture(png_, place.columns, place.rows, out);
  shown_ = true;
  shown_image_ = image;
  shown_place_ = place;
}

void KittyPictures::hide(std::string& out) {
  if (!shown_) return;
  out += kKittyRemove;
  shown_ = false;
}

void KittyPictures::forget() { shown_ = false; }

}  // namespace unchained::frontends
