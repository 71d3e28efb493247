/*
 * Draws frames by one of two paths, chosen in draw by whether the window has a renderer. The
 * texture path uploads and presents the full frame each time. The surface path compares the new
 * frame with the one on show and updates only changed rows, unless whole_window_ asks for
 * everything. Both work out picture_ first, as the drawing that follows is placed by it.
 */
#include "frontends/window/frame_painter.h"

#include <algorithm>
#include <utility>

namespace unchained::frontends {

namespace {
constexpr int kBytesPerPixel = 4;
}

FramePainter::FramePainter(SdlWindow& window, bool integer_scale, bool own_shape)
    : window_(window), integer_scale_(integer_scale), own_shape_(own_shape) {
  if (window_.renderer()) resize_texture(platform::kGraphicsWidth, platform::kGraphicsHeight);
}

void FramePainter::show(platform::RgbImage& next) {
  // Drawing comes before the swap, because the surface path needs the old frame in frame_ to find
  // the rows that differ.
  draw(next, on_show());
  std::swap(frame_, next);
  have_frame_ = true;
}

void FramePainter::redraw() {
  if (!have_frame_) return;
  // The frame has not changed, so a comparison would find nothing to draw; the flag forces the
  // bars and all rows out again.
  whole_window_ = true;
  draw(frame_, nullptr);
}

void FramePainter::draw(const platform::RgbImage& image, const platform::RgbImage* shown_before) {
  if (window_.renderer()) {
    upload_and_render(image);
  } else {
    draw_into_surface(image, shown_before);
  }
}

PictureRect FramePainter::layout(int output_width, int output_height, const platform::RgbImage& image) const {
  if (own_shape_ && image.width > 0 && image.height > 0) {
    // The largest rectangle of the image's shape, centred.
    const int width = std::min(output_width, output_height * image.width / image.height);
    // For a 640x400 image in a 1000x600 output, the width is min(1000, 960) = 960 and the height
    // min(600, 625) = 600, placed at x 20, y 0.
    const int height = std::min(output_height, output_width * image.height / image.width);
    return {(output_width - width) / 2, (output_height - height) / 2, width, height};
  }
  return integer_scale_ ? integer_scaled(output_width, output_height, image.width, image.height)
                        : four_by_three(output_width, output_height);
}

void FramePainter::resize_texture(int width, int height) {
  if (texture_ && texture_width_ == width && texture_height_ == height) return;
  texture_.reset(
      SDL_CreateTexture(window_.renderer(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height));
  if (!texture_) {
    texture_width_ = texture_height_ = 0;
    fail_with_sdl_error("cannot create a texture");
  }
  texture_width_ = width;
  texture_height_ = height;
}

void FramePainter::upload_and_render(const platform::RgbImage& image) {
  SDL_Renderer* renderer = window_.renderer();
  resize_texture(image.width, image.height);
  SDL_UpdateTexture(texture_.get(), nullptr, image.pixels.data(), image.width * kBytesPerPixel);
  int output_width = 0;
  int output_height = 0;
  window_.output_size(output_width, output_height);
  picture_ = layout(output_width, output_height, image);
  // A picture of text made smaller keeps its letters by blending, not by
  // dropping rows.
  if (own_shape_) {
    SDL_SetTextureScaleMode(texture_.get(), picture_.width < image.width ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }
  const SDL_Rect target{picture_.x, picture_.y, picture_.width, picture_.height};
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture_.get(), nullptr, &target);
  SDL_RenderPresent(renderer);
}

void FramePainter::draw_into_surface(const platform::RgbImage& image, const platform::RgbImage* shown_before) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_.window());  // a new one after a resize
  if (!takes_frame_pixels(surface)) fail_with_sdl_error("cannot draw into the window");
  picture_ = layout(surface->w, surface->h, image);
  // A different surface does not hold the last picture, and a moved or resized picture leaves old
  // pixels where bars belong. In both cases a row-by-row update would be wrong.
  if (surface != drawn_surface_ || !(picture_ == drawn_picture_)) whole_window_ = true;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) fail_with_sdl_error("cannot draw into the window");
  if (whole_window_) SDL_FillRect(surface, nullptr, 0);
  // The pitch counts bytes, not pixels, so the offset is worked out on a byte pointer and cast
  // afterwards: a picture at x 20 starts 80 bytes into its row.
  auto* origin = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(picture_.y) * surface->pitch +
                 static_cast<std::size_t>(picture_.x) * kBytesPerPixel;
  const std::vector<RowBand>& bands =
      scaler_.draw(image, whole_window_ ? nullptr : shown_before, reinterpret_cast<std::uint32_t*>(origin),
                   static_cast<std::size_t>(surface->pitch), picture_.width, picture_.height);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  send_to_display(bands);
  drawn_surface_ = surface;
  drawn_picture_ = picture_;
  // Cleared only after send_to_display, which reads the flag to choose between the whole surface
  // and the bands.
  whole_window_ = false;
}

// The whole surface after a full drawing; otherwise only what changed.
void FramePainter::send_to_display(const std::vector<RowBand>& bands) {
  if (whole_window_) {
    SDL_UpdateWindowSurface(window_.window());
    return;
  }
  if (bands.empty()) return;
  changed_rects_.clear();
  for (const RowBand& band : bands) {
    // Bands count rows from the top of the picture, with end excluded: with the picture at y 40,
    // band 10 to 14 becomes a rectangle at y 50, 4 high.
    changed_rects_.push_back({picture_.x, picture_.y + band.first, picture_.width, band.end - band.first});
  }
  SDL_UpdateWindowSurfaceRects(window_.window(), changed_rects_.data(), static_cast<int>(changed_rects_.size()));
}

}  // namespace unchained::frontends
