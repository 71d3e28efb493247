#include "icon_raster.h"

#include <algorithm>
#include <cmath>

#include "icon_frame.h"
#include "logo_renderer.h"
#include "relief.h"

namespace icongen {

namespace {

double eight_bits(std::uint8_t six) { return static_cast<double>((six << 2) | (six >> 4)); }

Rgb entry_colour(const unchained::Palette& palette, std::uint8_t entry) {
  const std::size_t at = 3u * entry;
  return {eight_bits(palette[at]), eight_bits(palette[at + 1]), eight_bits(palette[at + 2])};
}

std::uint8_t to_byte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); }

}  // namespace

Rgb ramp_colour(const std::vector<std::uint8_t>& ramp, const unchained::Palette& palette, double tone) {
  const double position = std::clamp(tone, 0.0, 1.0) * static_cast<double>(ramp.size() - 1);
  const std::size_t lower = static_cast<std::size_t>(std::floor(position));
  const std::size_t upper = std::min(lower + 1, ramp.size() - 1);
  const double t = position - static_cast<double>(lower);
  const Rgb a = entry_colour(palette, ramp[lower]), b = entry_colour(palette, ramp[upper]);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

RgbaImage render_icon(const contentgen::LogoModel& mark, const unchained::Palette& palette, int size) {
  const IconFrame frame = frame_mark(mark, size);
  const double pixel = 1.0 / frame.scale;
  RgbaImage image{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 4), 0)};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const contentgen::Vec2 p = frame.to_mark(x + 0.5, y + 0.5);
      Rgb colour;  // premultiplied by alpha
      double alpha = 0.0;
      for (const contentgen::LogoLayer& layer : mark.layers) {
        const contentgen::LogoStyle& style = layer.style;
        const contentgen::ReliefSample s = contentgen::sample_relief(layer.shape, p, pixel, style.bevel, style.profile);
        if (s.coverage <= 0.0) continue;
        const double height = std::max(1.0, layer.extent.bottom - layer.extent.top);
        const double v = std::clamp((p.y - layer.extent.top) / height, 0.0, 1.0);
        const Rgb c = ramp_colour(style.ramp, palette, contentgen::tone_of(style, s, v));
        const double keep = 1.0 - s.coverage;
        colour = {c.r * s.coverage + colour.r * keep, c.g * s.coverage + colour.g * keep,
                  c.b * s.coverage + colour.b * keep};
        alpha = s.coverage + alpha * keep;
      }
      if (alpha <= 0.0) continue;
      std::uint8_t* out = &image.pixels[static_cast<std::size_t>((y * size + x) * 4)];
      out[0] = to_byte(colour.r / alpha);
      out[1] = to_byte(colour.g / alpha);
      out[2] = to_byte(colour.b / alpha);
      out[3] = to_byte(alpha * 255.0);
    }
  return image;
}

}  // namespace icongen
