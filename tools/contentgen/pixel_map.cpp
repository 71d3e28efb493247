/*
 * Reads a character map of pixels and paints it into an indexed picture. The reader switches
 * between two modes: statements outside the pixel block, raw rows inside it. Characters stay in
 * the rows and are turned into palette entries through the ink table only when drawn.
 */
#include "pixel_map.h"

#include "source_text.h"

namespace contentgen {

PixelMap read_pixel_map(const std::filesystem::path& path) {
  PixelMap map;
  map.source = path.string();
  // -1 has to differ from 0, which is a valid ink that leaves the picture alone.
  map.ink.fill(-1);
  bool in_rows = false, ended = false;
  for (const SourceLine& line : read_source_lines(path)) {
    if (in_rows) {
      if (line.words.size() == 1 && line.words[0] == "end") {
        in_rows = false;
        ended = true;
        continue;
      }
      // The row comes from the raw text, not the split words, because a character's column is its
      // x offset.
      std::string row = line.text;
      while (!row.empty() && row.back() == ' ') row.pop_back();
      for (const char c : row) {
        // Rows are checked as they are read, so every ink they use must be defined above 'pixels'.
        if (map.ink[static_cast<unsigned char>(c)] < 0)
          line.fail(std::string("'") + c + "' has no 'ink' in this map");
      }
      // A blank line inside the block is stored as an empty row, which keeps the rows below it at
      // their right height.
      map.rows.push_back(row);
      continue;
    }
    if (line.words.empty()) continue;
    const std::string& key = line.words[0];
    if (key == "at") {
      map.left = line.integer_at(1);
      map.top = line.integer_at(2);
    } else if (key == "ink") {
      const std::string& c = line.word_at(1);
      if (c.size() != 1) line.fail("an ink is named by one character, not '" + c + "'");
      const int entry = line.integer_at(2);
      if (entry < 0 || entry > 63) line.fail("artwork uses palette entries 1 to 63 (0 for none), not " + line.words[2]);
      map.ink[static_cast<unsigned char>(c[0])] = entry;
    } else if (key == "pixels") {
      if (ended || in_rows) line.fail("a map has one block of pixels");
      in_rows = true;
    } else {
      line.fail("unknown pixel map statement '" + key + "'");
    }
  }
  if (in_rows) throw ContentError(path.string() + ": the pixels are missing their 'end'");
  if (!ended) throw ContentError(path.string() + ": no 'pixels' block");
  return map;
}

void draw_pixel_map(const PixelMap& map, IndexedImage& picture) {
  for (std::size_t r = 0; r < map.rows.size(); ++r) {
    const std::string& row = map.rows[r];
    for (std::size_t i = 0; i < row.size(); ++i) {
      const int entry = map.ink[static_cast<unsigned char>(row[i])];
      // Skipped before the bounds check, so characters with ink 0 may hang over the picture's
      // edge.
      if (entry == 0) continue;
      const int x = map.left + static_cast<int>(i), y = map.top + static_cast<int>(r);
      if (!picture.contains(x, y))
        throw ContentError(map.source + ": (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside the picture");
      picture.at(x, y) = static_cast<std::uint8_t>(entry);
    }
  }
}

}  // namespace contentgen
