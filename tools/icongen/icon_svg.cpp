#include "icon_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "icon_frame.h"
#include "icon_raster.h"
#include "logo_renderer.h"
#include "relief.h"

namespace icongen {

namespace {

// The grid the gradients are measured on, and how many rings they have.
constexpr int kSampleSize = 256;
constexpr int kStops = 16;

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", v);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

std::string point(contentgen::Vec2 p) { return number(p.x) + " " + number(p.y); }

std::string hex_colour(const Rgb& c) {
  char text[8];
  auto byte = [](double v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0, 255.0))); };
  std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return text;
}

struct ToneSample {
  contentgen::Vec2 at;
  double tone = 0.0;
};

// The layer's tones where it fully covers a pixel of the sampling grid;
// partly covered pixels are left out, their darkening is the raster's
// stand-in for an edge the SVG draws exactly.
std::vector<ToneSample> sample_tones(const contentgen::LogoLayer& layer, const IconFrame& frame) {
  std::vector<ToneSample> samples;
  const contentgen::LogoStyle& style = layer.style;
  const double height = std::max(1.0, layer.extent.bottom - layer.extent.top);
  for (int y = 0; y < frame.size; ++y)
    for (int x = 0; x < frame.size; ++x) {
      const contentgen::Vec2 p = frame.to_mark(x + 0.5, y + 0.5);
      const contentgen::ReliefSample s =
          contentgen::sample_relief(layer.shape, p, 1.0 / frame.scale, style.bevel, style.profile);
      if (s.coverage < 1.0) continue;
      const double v = std::clamp((p.y - layer.extent.top) / height, 0.0, 1.0);
      samples.push_back({p, contentgen::tone_of(style, s, v)});
    }
  return samples;
}

std::string gradient(const contentgen::LogoLayer& layer, const IconFrame& frame, const unchained::Palette& palette,
                     const std::string& id) {
  const std::vector<ToneSample> samples = sample_tones(layer, frame);
  if (samples.empty()) throw std::runtime_error("a layer of the mark is too thin to shade");
  double brightest = 1.0;
  for (const ToneSample& s : samples) brightest = std::min(brightest, s.tone);
  contentgen::Vec2 focus;
  int at_brightest = 0;
  for (const ToneSample& s : samples)
    if (s.tone <= brightest + 1e-6) {
      focus.x += s.at.x;
      focus.y += s.at.y;
      ++at_brightest;
    }
  focus = {focus.x / at_brightest, focus.y / at_brightest};
  double reach = 0.0;
  for (const ToneSample& s : samples) reach = std::max(reach, std::hypot(s.at.x - focus.x, s.at.y - focus.y));
  reach = std::max(reach, 1e-3);

  std::vector<double> sum(kStops, 0.0);
  std::vector<int> count(kStops, 0);
  for (const ToneSample& s : samples) {
    const double d = std::hypot(s.at.x - focus.x, s.at.y - focus.y) / reach;
    const std::size_t ring = std::min<std::size_t>(kStops - 1, static_cast<std::size_t>(d * kStops));
    sum[ring] += s.tone;
    ++count[ring];
  }
  std::string out = "    <radialGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" cx=\"" + number(focus.x) +
                    "\" cy=\"" + number(focus.y) + "\" r=\"" + number(reach) + "\">\n";
  out += "      <stop offset=\"0\" stop-color=\"" + hex_colour(ramp_colour(layer.style.ramp, palette, brightest)) +
         "\"/>\n";
  for (int i = 0; i < kStops; ++i) {
    if (count[i] == 0) continue;
    const double tone = sum[i] / count[i];
    out += "      <stop offset=\"" + number((i + 0.5) / kStops) + "\" stop-color=\"" +
           hex_colour(ramp_colour(layer.style.ramp, palette, tone)) + "\"/>\n";
  }
  return out + "    </radialGradient>\n";
}

bool same_point(contentgen::Vec2 a, contentgen::Vec2 b) { return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9; }

// Consecutive strokes of one pen that meet end to start become one path.
std::string stroke_paths(const contentgen::Part& part, const std::string& paint) {
  std::string out;
  const auto& capsules = part.capsules;
  for (std::size_t i = 0; i < capsules.size();) {
    std::string d = "M" + point(capsules[i].a) + " L" + point(capsules[i].b);
    std::size_t j = i + 1;
    while (j < capsules.size() && same_point(capsules[j].a, capsules[j - 1].b) &&
           capsules[j].radius == capsules[i].radius) {
      d += " " + point(capsules[j].b);
      ++j;
    }
    out += "    <path d=\"" + d + "\" fill=\"none\" stroke=\"" + paint + "\" stroke-width=\"" +
           number(2.0 * capsules[i].radius) + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
    i = j;
  }
  return out;
}

std::string polygon_paths(const contentgen::Part& part, const std::string& paint) {
  std::string out;
  for (const contentgen::Polygon& polygon : part.polygons) {
    std::string d = "M" + point(polygon.points.front());
    for (std::size_t i = 1; i < polygon.points.size(); ++i) d += " " + point(polygon.points[i]);
    out += "    <path d=\"" + d + " Z\" fill=\"" + paint + "\"";
    if (polygon.rounding > 0.0)
      out += " stroke=\"" + paint + "\" stroke-width=\"" + number(2.0 * polygon.rounding) + "\" stroke-linejoin=\"round\"";
    out += "/>\n";
  }
  return out;
}

}  // namespace

std::string icon_svg(const contentgen::LogoModel& mark, const unchained::Palette& palette) {
  const IconFrame frame = frame_mark(mark, kSampleSize);
  const contentgen::Vec2 corner = frame.to_mark(0.0, 0.0);
  const double side = kSampleSize / frame.scale;
  std::string defs, paths;
  for (std::size_t i = 0; i < mark.layers.size(); ++i) {
    const contentgen::LogoLayer& layer = mark.layers[i];
    if (!layer.shape.carved.empty()) throw std::runtime_error("carved parts of the mark cannot be drawn as SVG");
    const std::string id = "layer" + std::to_string(i + 1);
    defs += gradient(layer, frame, palette, id);
    paths += stroke_paths(layer.shape.solid, "url(#" + id + ")");
    paths += polygon_paths(layer.shape.solid, "url(#" + id + ")");
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!-- Generated from the show's mark (content/picture/mark.txt) by icongen. -->\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         std::to_string(kSampleSize) + "\" height=\"" + std::to_string(kSampleSize) + "\" viewBox=\"" +
         number(corner.x) + " " + number(corner.y) + " " + number(side) + " " + number(side) + "\">\n" +
         "  <defs>\n" + defs + "  </defs>\n  <g>\n" + paths + "  </g>\n</svg>\n";
}

}  // namespace icongen
