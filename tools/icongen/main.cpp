// icongen: draws the program's icon from the show's mark.
//
//   icongen MARK_FILE OUTPUT_DIR NAME SIZE...
//
// Writes OUTPUT_DIR/SIZExSIZE/apps/NAME.png for each size and
// OUTPUT_DIR/scalable/apps/NAME.svg, the hicolor icon theme's layout.

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "content/show_tables.h"
#include "icon_raster.h"
#include "icon_svg.h"
#include "mark_pixels.h"
#include "pixel_map.h"
#include "rgba_png.h"

namespace {

// Parsing stops at the first character that is not part of the number, so the end is compared with
// the text's end: "48px" yields 48 but is refused, as is an empty argument.
int parse_size(const std::string& text) {
  int size = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  if (error != std::errc{} || end != text.data() + text.size() || size < 16 || size > 1024)
    throw std::runtime_error("icon size \"" + text + "\" is not a number from 16 to 1024");
  return size;
}

void write_text(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Flushing here brings out write errors while they can still be reported; the destructor would
  // drop them. A failed open is caught too, since the stream is then already in a failed state.
  if (!out.flush()) throw std::runtime_error(path.string() + ": cannot be written");
}

}  // namespace

int main(int argc, char** argv) {
  // The program name, three fixed arguments and at least one size make five.
  if (argc < 5) {
    std::cerr << "usage: icongen MARK_FILE OUTPUT_DIR NAME SIZE...\n";
    return 2;
  }
  try {
    namespace fs = std::filesystem;
    // Read before any folder is made, so an unusable mark file leaves the output untouched.
    const icongen::MarkPixels mark = icongen::mark_pixels(contentgen::read_pixel_map(argv[1]));
    const fs::path output = argv[2];
    const std::string name = argv[3];
    const auto& palette = unchained::content::SourcePalette;
    for (int i = 4; i < argc; ++i) {
      // Sizes are checked as they are reached: if the third is bad, the first two PNGs are already
      // written and the SVG is not.
      const int size = parse_size(argv[i]);
      const fs::path folder = output / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
      fs::create_directories(folder);
      icongen::write_rgba_png(folder / (name + ".png"), icongen::render_icon(mark, palette, size));
    }
    fs::create_directories(output / "scalable" / "apps");
    write_text(output / "scalable" / "apps" / (name + ".svg"), icongen::icon_svg(mark, palette));
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "icongen: error: " << e.what() << "\n";
    return 1;
  }
}
