#pragma once
// The pictures a video recording is made of, raw, as ffmpeg's encoder
// takes them: every display frame scaled by nearest neighbour to the
// video's size (text 720 x 400, graphics 320 x 200 and raster 320 x 400
// frames all to one size, so that a change of mode needs no new stream),
// then either
// - planar YUV 4:2:0 (H.264, VP9): BT.709's matrix in limited range (Y 16 to
//   235, Cb and Cr 16 to 240 round 128), each chroma sample the mean of the
//   2 x 2 pixels it stands for; or
// - the frame's own 32-bit pixels, 0x00RRGGBB, which in memory are ffmpeg's
//   bgr0 (lossless FFV1): a decoded picture is the scaled frame exactly.

#include <cstddef>
#include <cstdint>
#include <string>

#include "frontends/common/video_size.h"
#include "platform/vga/rgb_image.h"

namespace unchained::frontends {

enum class VideoPixels : std::uint8_t { yuv420, bgr0 };

// The bytes of one picture.
std::size_t video_picture_bytes(VideoSize size, VideoPixels pixels);

// Makes `frame`'s picture in `out`, reusing its storage.
void make_video_picture(const platform::RgbImage& frame, VideoSize size, VideoPixels pixels, std::string& out);

}  // namespace unchained::frontends
