#include "logo_renderer.h"

#include <algorithm>
#include <cmath>

#include "relief.h"

namespace contentgen {

namespace {

double gradient_at(const std::vector<std::pair<double, double>>& g, double v) {
  if (v <= g.front().first) return g.front().second;
  for (std::size_t i = 1; i < g.size(); ++i)
    if (v <= g[i].first) {
      const double span = g[i].first - g[i - 1].first;
      const double t = span > 0.0 ? (v - g[i - 1].first) / span : 1.0;
      return g[i - 1].second + (g[i].second - g[i - 1].second) * t;
    }
  return g.back().second;
}

}  // namespace

double tone_of(const LogoStyle& style, const ReliefSample& s, double v) {
  const double facing = std::max(0.0, dot(s.normal, style.light));
  double lit = 0.5 + ((1.0 - facing) - 0.5) * style.contrast;
  double tone = 0.0;
  if (style.finish == Finish::tube) {
    tone = style.shade * lit + (1.0 - style.shade) * gradient_at(style.gradient, v);
  } else {
    double rim = style.bevel > 0.0 ? 1.0 - std::clamp(s.depth / style.bevel, 0.0, 1.0) : 0.0;
    if (style.profile == Profile::chisel) rim = s.depth < style.bevel ? 1.0 : 0.0;
    tone = gradient_at(style.gradient, v) * (1.0 - rim) + lit * rim;
  }
  const double reflected_z = 2.0 * dot(s.normal, style.light) * s.normal.z - style.light.z;
  if (reflected_z > style.highlight) tone = 0.0;
  if (s.depth < style.outline) tone = 1.0;
  tone += style.edge * (1.0 - s.coverage);
  return std::clamp(tone, 0.0, 1.0);
}

namespace {

void render_layer(const LogoLayer& layer, IndexedImage& picture) {
  const Bounds b = bounds_of(layer.shape);
  const double height = std::max(1.0, layer.extent.bottom - layer.extent.top);
  const std::size_t steps = layer.style.ramp.size() - 1;
  const int x0 = std::max(0, static_cast<int>(std::floor(b.left)) - 1);
  const int x1 = std::min(picture.width - 1, static_cast<int>(std::ceil(b.right)) + 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(b.top)) - 1);
  const int y1 = std::min(picture.height - 1, static_cast<int>(std::ceil(b.bottom)) + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const Vec2 centre{x + 0.5, y + 0.5};
      const ReliefSample s = sample_relief(layer.shape, centre, 1.0, layer.style.bevel, layer.style.profile);
      if (s.coverage < 0.4) continue;
      const double v = std::clamp((centre.y - layer.extent.top) / height, 0.0, 1.0);
      const double tone = tone_of(layer.style, s, v);
      picture.at(x, y) = layer.style.ramp[static_cast<std::size_t>(std::lround(tone * static_cast<double>(steps)))];
    }
}

}  // namespace

void render_logo(const LogoModel& logo, IndexedImage& picture) {
  for (const LogoLayer& layer : logo.layers) render_layer(layer, picture);
}

}  // namespace contentgen
