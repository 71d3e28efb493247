#pragma once
// Puts display frames into the window and keeps the one on show. With a
// renderer a frame is uploaded into a streaming texture and drawn scaled;
// without one (no GPU) the CPU scales it straight into the window surface,
// and only the rows that changed since the frame before are scaled and
// sent to the display server.

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "frontends/common/picture_layout.h"
#include "frontends/common/picture_scaler.h"
#include "frontends/window/sdl_window.h"
#include "platform/vga/display_frame.h"

namespace unchained::frontends {

class FramePainter {
 public:
  // Makes the first texture now, so that a renderer unable to take the
  // frames' pixel format fails at start-up rather than mid-run.
  // With `own_shape` the frames (the inspector's pictures) keep their own
  // shape, their pixels square, in place of 4:3.
  FramePainter(SdlWindow& window, bool integer_scale, bool own_shape = false);

  // Draws `next` and makes it the frame on show; `next` gets the old one's storage.
  void show(platform::RgbImage& next);
  // Draws the frame on show again, bars and all.
  void redraw();

  const platform::RgbImage* on_show() const { return have_frame_ ? &frame_ : nullptr; }
  // Where the last drawing put the picture, in output pixels.
  const PictureRect& picture() const { return picture_; }

 private:
  void draw(const platform::RgbImage& image, const platform::RgbImage* shown_before);
  void upload_and_render(const platform::RgbImage& image);
  void draw_into_surface(const platform::RgbImage& image, const platform::RgbImage* shown_before);
  void send_to_display(const std::vector<RowBand>& bands);
  // Frames change size when the program switches between text and graphics.
  void resize_texture(int width, int height);
  PictureRect layout(int output_width, int output_height, const platform::RgbImage& image) const;

  SdlWindow& window_;
  bool integer_scale_;
  bool own_shape_;
  PictureRect picture_;

  // With a renderer.
  std::unique_ptr<SDL_Texture, SdlDeleter<SDL_DestroyTexture>> texture_;
  int texture_width_ = 0;
  int texture_height_ = 0;

  // Without one.
  PictureScaler scaler_;
  const SDL_Surface* drawn_surface_ = nullptr;  // the surface and picture last drawn in full
  PictureRect drawn_picture_;
  bool whole_window_ = true;  // the bars need drawing again too
  std::vector<SDL_Rect> changed_rects_;

  platform::RgbImage frame_;  // the frame on show
  bool have_frame_ = false;
};

}  // namespace unchained::frontends
