/*
 * Parses a portrait description into a PortraitModel. Outside a block each statement sets a model
 * value or adds a solid, carve or material; `paint` and `raise` open a block whose lines go to a
 * shared PenDrawing until 'end'. Names given by `let` therefore stay known in all later blocks,
 * while the pen returns to its default at each new one. Material names are resolved only after the
 * last line, so a material may be defined below its first use.
 */
#include "portrait_source.h"

#include "pen_drawing.h"
#include "source_text.h"

namespace contentgen {

namespace {

Ellipsoid read_ellipsoid(const SourceLine& line, bool with_material) {
  // solid NAME MATERIAL cx cy cz rx ry rz [blend K] [turn D]; carve has no material.
  Ellipsoid e;
  std::size_t i = 1;
  e.name = line.word_at(i++);
  // A carve has no material word, so its numbers begin one word earlier; the running index takes
  // care of both layouts.
  if (with_material) e.material = line.word_at(i++);
  e.cx = line.number_at(i++);
  e.cy = line.number_at(i++);
  e.cz = line.number_at(i++);
  e.rx = line.number_at(i++);
  e.ry = line.number_at(i++);
  e.rz = line.number_at(i++);
  if (e.rx <= 0 || e.ry <= 0 || e.rz <= 0) line.fail("an ellipsoid needs positive radii");
  // Options come as pairs in either order, and a repeated one replaces the earlier value.
  while (i < line.words.size()) {
    if (line.words[i] == "blend") {
      e.blend = line.number_at(i + 1);
    } else if (line.words[i] == "turn") {
      e.turn = line.number_at(i + 1);
    } else {
      line.fail("expected 'blend K' or 'turn DEGREES' after the radii, not '" + line.words[i] + "'");
    }
    i += 2;
  }
  return e;
}

Material read_material(const SourceLine& line) {
  // material NAME albedo A [gloss G] [flat] [strands cx cy count depth]
  Material m;
  // Starts at word 2 because the caller takes the name from word 1. Each property advances by its
  // own length: 2 words for a value, 1 for `flat`, 5 for `strands`.
  for (std::size_t i = 2; i < line.words.size();) {
    const std::string& key = line.words[i];
    if (key == "albedo") {
      m.albedo = line.number_at(i + 1);
      i += 2;
    } else if (key == "gloss") {
      m.gloss = line.number_at(i + 1);
      i += 2;
    } else if (key == "flat") {
      m.flat = true;
      i += 1;
    } else if (key == "strands") {
      m.strands = true;
      m.strand_cx = line.number_at(i + 1);
      m.strand_cy = line.number_at(i + 2);
      m.strand_count = line.number_at(i + 3);
      m.strand_depth = line.number_at(i + 4);
      i += 5;
    } else {
      line.fail("unknown material property '" + key + "'");
    }
  }
  return m;
}

}  // namespace

PortraitModel read_portrait(const std::filesystem::path& path) {
  PortraitModel model;
  PenDrawing drawing(1.0);
  // Points into the last element of model.paints or model.raises. That holds only because nothing
  // is added to those vectors while a block is open, as growing one could move its elements.
  Shape* drawing_into = nullptr;  // the shape of the open paint or raise block
  bool have_box = false;
  for (const SourceLine& line : read_statements(path)) {
    const std::string& key = line.words[0];
    if (drawing_into != nullptr) {
      if (key == "end") {
        drawing_into = nullptr;
      } else if (!drawing.apply(line, *drawing_into)) {
        line.fail("unknown drawing command '" + key + "' inside a block (end it with 'end')");
      }
      // A block's lines never reach the statements below, so a `solid` or `material` before the
      // 'end' is an error, and a `pen` there lasts only until the next block.
      continue;
    }
    if (key == "box") {
      model.left = line.integer_at(1);
      model.top = line.integer_at(2);
      model.right = line.integer_at(3);
      model.bottom = line.integer_at(4);
      // Both corners are inclusive, so a box of a single pixel is allowed.
      if (model.left < 0 || model.top < 0 || model.right > 319 || model.bottom > 199 || model.left > model.right ||
          model.top > model.bottom)
        line.fail("the box must lie within the 320x200 picture");
      have_box = true;
    } else if (key == "light") {
      // Brought to unit length so that the renderer's dot products with the normals are cosines;
      // only the direction given matters.
      model.light = normalized({line.number_at(1), line.number_at(2), line.number_at(3)});
    } else if (key == "ambient") {
      model.ambient = line.number_at(1);
    } else if (key == "diffuse") {
      model.diffuse = line.number_at(1);
    } else if (key == "shininess") {
      model.shininess = line.number_at(1);
    } else if (key == "shadow") {
      model.shadow = line.number_at(1);
    } else if (key == "gamma") {
      model.gamma = line.number_at(1);
    } else if (key == "tones") {
      model.brightest = line.integer_at(1);
      model.darkest = line.integer_at(2);
      // Either tone may be the larger, letting the ramp run up or down the palette. Entry 0 is
      // excluded because it means no artwork.
      if (model.brightest < 1 || model.darkest < 1 || model.brightest > 63 || model.darkest > 63)
        line.fail("artwork uses palette entries 1 to 63");
    } else if (key == "dither") {
      const std::string& v = line.word_at(1);
      if (v != "on" && v != "off") line.fail("dither is 'on' or 'off'");
      model.dither = v == "on";
    } else if (key == "solid") {
      model.solids.push_back(read_ellipsoid(line, true));
    } else if (key == "carve") {
      model.carves.push_back(read_ellipsoid(line, false));
    } else if (key == "material") {
      model.materials[line.word_at(1)] = read_material(line);
    } else if (key == "paint") {
      Paint paint;
      paint.material = line.word_at(1);
      // 'shade' is a reserved word here: an empty material marks a paint that darkens what lies
      // below it, so a material of that name cannot be painted.
      if (paint.material == "shade") {
        paint.material.clear();
        paint.shade = line.number_at(2);
      }
      model.paints.push_back(std::move(paint));
      // The address is taken after the push, so the drawing goes into the stored paint and not the
      // local one.
      drawing_into = &model.paints.back().shape;
      drawing.reset_pen();
    } else if (key == "raise") {
      Raise raise;
      raise.material = line.word_at(1);
      raise.height = line.number_at(2);
      raise.width = line.number_at(3);
      // The renderer divides by this width when it shapes the edge.
      if (raise.width <= 0.0) line.fail("a raise needs a positive edge width");
      model.raises.push_back(std::move(raise));
      drawing_into = &model.raises.back().shape;
      drawing.reset_pen();
    } else if (key == "let" || key == "pen") {
      // A `let` draws nothing, but apply() needs a shape to be called with. A `pen` out here
      // changes the default instead, as one set through apply() would be undone by reset_pen() at
      // the next block.
      Shape unused;
      if (key == "pen")
        drawing.set_default_pen(line.number_at(1));
      else
        drawing.apply(line, unused);
    } else {
      line.fail("unknown portrait statement '" + key + "'");
    }
  }
  if (drawing_into != nullptr) throw ContentError(path.string() + ": the last block is missing its 'end'");
  if (!have_box) throw ContentError(path.string() + ": 'box' must give the portrait's bounds");
  // These checks let the renderer look up every material with at() without meeting a missing name.
  // A paint with an empty material is a shade and has none to check.
  for (const Ellipsoid& e : model.solids)
    if (model.materials.count(e.material) == 0)
      throw ContentError(path.string() + ": solid '" + e.name + "' uses undefined material '" + e.material + "'");
  for (const Raise& r : model.raises)
    if (model.materials.count(r.material) == 0)
      throw ContentError(path.string() + ": a raise block uses undefined material '" + r.material + "'");
  for (const Paint& p : model.paints)
    if (!p.material.empty() && model.materials.count(p.material) == 0)
      throw ContentError(path.string() + ": a paint block uses undefined material '" + p.material + "'");
  return model;
}

}  // namespace contentgen
