#pragma once
// The portrait source: a head modelled as a relief of ellipsoids that are
// blended together or carved out, with materials for skin, hair, eyes and
// so on, and painted details on top; plus how it is lit and toned.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "geometry.h"

namespace contentgen {

// The front half of an ellipsoid, seen from the viewer: height
// cz + rz * sqrt(1 - (u / rx)^2 - (v / ry)^2), with (u, v) the offset from
// (cx, cy) turned by `turn`.
struct Ellipsoid {
  std::string name;
  std::string material;  // for a carve: unused
  double cx = 0, cy = 0, cz = 0, rx = 1, ry = 1, rz = 1;
  double blend = 0;      // how far, in height, the join is rounded off
  double turn = 0;       // rotation in the picture plane, degrees clockwise
};

struct Material {
  double albedo = 1.0;
  double gloss = 0.0;     // strength of the highlight
  bool flat = false;      // ignores the light: pupils, glints
  // Fine strands radiating from a point, for hair: how many around the
  // circle, and how much darker the grooves are.
  bool strands = false;
  double strand_cx = 0, strand_cy = 0, strand_count = 0, strand_depth = 0;
};

// A region drawn with the pen commands, given a material; when `shade` is
// set the region instead darkens the tone below it by that much (0..1).
struct Paint {
  std::string material;
  double shade = 0.0;
  Shape shape;
};

// A region drawn with the pen commands that stands up from the relief by
// `height`, rounded over `width` at its edge, and takes a material: hair,
// whose outline is easier to draw than to build from ellipsoids.
struct Raise {
  std::string material;
  double height = 0.0;
  double width = 1.0;
  Shape shape;
};

struct PortraitModel {
  int left = 0, top = 0, right = 0, bottom = 0;  // inclusive bounds the portrait may use
  Vec3 light{-0.5, -0.6, 0.65};
  double ambient = 0.15;
  double diffuse = 0.9;
  double shininess = 12.0;
  double shadow = 0.5;         // how much of the direct light a cast shadow removes
  double gamma = 1.0;          // applied to the light before toning
  int brightest = 1, darkest = 15;
  bool dither = true;
  std::vector<Ellipsoid> solids;
  std::vector<Ellipsoid> carves;
  std::map<std::string, Material> materials;
  std::vector<Raise> raises;
  std::vector<Paint> paints;
};

PortraitModel read_portrait(const std::filesystem::path& path);

}  // namespace contentgen
