/*
 * Composes the 320x200 picture in layout order. Each element is drawn into a blank layer of its
 * own, checked against its granted rows and palette entries, and then laid over the elements
 * before it. Entry 0 means "nothing drawn" throughout, so it is neither checked nor copied. The
 * scroller frame comes last and overwrites whatever lies under its box.
 */
#include "picture_renderer.h"

#include <string>

#include "logo_renderer.h"
#include "pixel_map.h"
#include "source_text.h"

namespace contentgen {

namespace {

// Each element is drawn alone first, so that what it drew can be checked
// against the rows and entries the layout grants it.
void check_element(const PictureElement& e, const IndexedImage& layer) {
  for (int y = 0; y < layer.height; ++y)
    for (int x = 0; x < layer.width; ++x) {
      const std::uint8_t v = layer.at(x, y);
      if (v == 0) continue;
      const std::string at = " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
      if (y < e.first_row || y > e.last_row)
        throw ContentError(e.where + ": " + e.source.filename().string() + " draws outside rows " +
                           std::to_string(e.first_row) + "-" + std::to_string(e.last_row) + at);
      if (!e.allowed[v])
        throw ContentError(e.where + ": " + e.source.filename().string() + " uses palette entry " +
                           std::to_string(v) + at + ", which its 'colours' do not allow");
    }
}

// Draws one-pixel rings from the outside in, moving all four edges inward after each, then fills
// what remains. It does no bounds checks of its own; render_picture makes sure beforehand that the
// box lies in the picture and has room for the rings.
void draw_frame(const ScrollerFrame& f, IndexedImage& picture) {
  int left = f.left, top = f.top, right = f.right, bottom = f.bottom;
  for (std::uint8_t ring : f.rings) {
    for (int x = left; x <= right; ++x) picture.at(x, top) = picture.at(x, bottom) = ring;
    for (int y = top; y <= bottom; ++y) picture.at(left, y) = picture.at(right, y) = ring;
    ++left;
    ++top;
    --right;
    --bottom;
  }
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) picture.at(x, y) = f.inside;
}

}  // namespace

IndexedImage render_picture(const PictureLayout& layout, const FontSource& font) {
  IndexedImage picture(320, 200, 0);
  for (const PictureElement& e : layout.elements) {
    IndexedImage layer(picture.width, picture.height, 0);
    if (e.kind == PictureElement::Kind::pixels)
      draw_pixel_map(read_pixel_map(e.source), layer);
    else
      render_logo(read_logo(e.source, font), layer);
    check_element(e, layer);
    for (std::size_t i = 0; i < layer.pixels.size(); ++i)
      if (layer.pixels[i] != 0) picture.pixels[i] = layer.pixels[i];
  }
  const ScrollerFrame& f = layout.frame;
  // The corners are inclusive. Three rings need right - left >= 6: columns 0 to 6 are 7 pixels, of
  // which the rings take 3 on either side, leaving 1 for the inside.
  if (f.left < 0 || f.top < 0 || f.right >= picture.width || f.bottom >= picture.height ||
      f.right - f.left < 2 * static_cast<int>(f.rings.size()) || f.bottom - f.top < 2 * static_cast<int>(f.rings.size()))
    throw ContentError("picture: the frame does not fit the picture");
  draw_frame(f, picture);
  return picture;
}

}  // namespace contentgen
