/*
 * Turns each logo layer into palette pixels, drawing later layers over earlier ones. For each
 * pixel near a layer, a relief sample gives coverage, depth and normal, from which a tone is
 * worked out and looked up in the layer's ramp. A second pass over the recorded coverage then adds
 * the crest and the outer ring.
 */
#include "logo_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "relief.h"

namespace contentgen {

namespace {

// Interpolates between stops, which must be non-empty and sorted by height, and holds the end
// tones beyond them. With stops (0, 0.2) and (1, 0.8), v = 0.25 gives 0.35. Two stops at one
// height make a hard step.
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

// The ramp must not be empty, or size() - 1 would wrap round. With five entries, tone 0.6 gives
// 2.4 and picks index 2.
std::uint8_t pick(const std::vector<std::uint8_t>& ramp, double tone) {
  const double steps = static_cast<double>(ramp.size() - 1);
  return ramp[static_cast<std::size_t>(std::lround(std::clamp(tone, 0.0, 1.0) * steps))];
}

// The palette entry of a pixel of the figure; tones run from 0, a ramp's
// brightest entry, to 1, its darkest.
std::uint8_t entry_of(const LogoStyle& style, const ReliefSample& s, double v) {
  const double facing = std::max(0.0, dot(s.normal, style.light));
  // Contrast stretches the tone about the middle: facing 0.9 at contrast 2 gives 0.5 - 0.4 * 2 =
  // -0.3, which pick clamps to the brightest entry.
  const double lit = 0.5 + ((1.0 - facing) - 0.5) * style.contrast;
  const double reflected_z = 2.0 * dot(s.normal, style.light) * s.normal.z - style.light.z;
  const bool highlight = reflected_z > style.highlight;
  const bool outline = s.depth < style.outline;
  const double fringe = style.edge * (1.0 - s.coverage);
  // The rim weight falls from 1 at the edge to 0 at the bevel's depth; a chisel profile replaces
  // the slope with a single step.
  double rim = style.bevel > 0.0 ? 1.0 - std::clamp(s.depth / style.bevel, 0.0, 1.0) : 0.0;
  if (style.profile == Profile::chisel) rim = s.depth < style.bevel ? 1.0 : 0.0;

  if (style.finish == Finish::chrome && !style.rim_ramp.empty()) {
    // The face mirrors its surroundings and ignores the light; the rim is
    // lit metal in a ramp of its own.
    const std::vector<std::uint8_t>& metal = style.rim_ramp;
    // Here a highlight wins over the outline; in the tone computed further down the outline is set
    // last and wins.
    if (highlight) return metal.front();
    if (outline) return metal.back();
    if (rim >= 0.5) return pick(metal, lit + fringe);
    return pick(style.ramp, gradient_at(style.gradient, v));
  }
  double tone = style.finish == Finish::tube
                    ? style.shade * lit + (1.0 - style.shade) * gradient_at(style.gradient, v)
                    : gradient_at(style.gradient, v) * (1.0 - rim) + lit * rim;
  if (highlight) tone = 0.0;
  if (outline) tone = 1.0;
  return pick(style.ramp, tone + fringe);
}

void render_layer(const LogoLayer& layer, IndexedImage& picture) {
  const LogoStyle& style = layer.style;
  const Bounds b = bounds_of(layer.shape);
  const double height = std::max(1.0, layer.extent.bottom - layer.extent.top);
  // One pixel of margin for the figure's own edge pixels, one more for its rim.
  const int x0 = std::max(0, static_cast<int>(std::floor(b.left)) - 2);
  const int x1 = std::min(picture.width - 1, static_cast<int>(std::ceil(b.right)) + 2);
  const int y0 = std::max(0, static_cast<int>(std::floor(b.top)) - 2);
  const int y1 = std::min(picture.height - 1, static_cast<int>(std::ceil(b.bottom)) + 2);
  const int w = x1 - x0 + 1;
  std::vector<bool> covered(static_cast<std::size_t>(w * (y1 - y0 + 1)), false);
  auto inside = [&](int x, int y) {
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 && covered[static_cast<std::size_t>((y - y0) * w + (x - x0))];
  };
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const Vec2 centre{x + 0.5, y + 0.5};
      const ReliefSample s = sample_relief(layer.shape, centre, 1.0, style.bevel, style.profile);
      // A pixel is either taken whole or left alone, since palette entries cannot be blended;
      // partial coverage only shifts its tone through the fringe.
      if (s.coverage < 0.4) continue;
      covered[static_cast<std::size_t>((y - y0) * w + (x - x0))] = true;
      const double v = std::clamp((centre.y - layer.extent.top) / height, 0.0, 1.0);
      picture.at(x, y) = entry_of(style, s, v);
    }
  // This needs a pass of its own because the neighbours to the right and below must be known. It
  // leaves covered unchanged, so the ring stays one pixel wide.
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      if (inside(x, y)) {
        if (style.crest != 0 && !inside(x, y - 1)) picture.at(x, y) = style.crest;
      } else if (inside(x - 1, y) || inside(x + 1, y) || inside(x, y - 1) || inside(x, y + 1)) {
        if (style.rim != 0) picture.at(x, y) = style.rim;
      }
    }
}

}  // namespace

void render_logo(const LogoModel& logo, IndexedImage& picture) {
  for (const LogoLayer& layer : logo.layers) render_layer(layer, picture);
}

}  // namespace contentgen
