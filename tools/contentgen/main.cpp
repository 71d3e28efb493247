// contentgen: turns the editable sources in content/ into the built-in
// artwork and texts of the show, as one generated header.
//
//   contentgen CONTENT_DIR OUTPUT_DIR [--preview PREVIEW_DIR]
//
// Writes OUTPUT_DIR/built_in_art.h; with --preview also picture.png,
// fontsheet.png and scroller.png for looking at the result.

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "content/show_tables.h"
#include "content_checks.h"
#include "font_renderer.h"
#include "header_writer.h"
#include "picture_renderer.h"
#include "preview_png.h"
#include "scroll_texts.h"
#include "source_text.h"

namespace contentgen {

namespace {

struct Options {
  std::filesystem::path content;
  std::filesystem::path output;
  std::filesystem::path preview;  // empty: no previews
};

// A type of its own lets main answer a wrong command line with the usage text and exit code 2,
// apart from other failures.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

Options parse_options(const std::vector<std::string>& args) {
  Options options;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--preview") {
      if (i + 1 >= args.size()) throw UsageError("--preview needs a folder");
      // Stepping i past the folder keeps it out of the positional arguments. If the option is
      // repeated, the last folder wins.
      options.preview = args[++i];
    } else if (args[i].starts_with("--")) {
      throw UsageError("unknown option " + args[i]);
    } else {
      positional.push_back(args[i]);
    }
  }
  // The two folders are told apart by order alone; the preview option may stand before, between or
  // after them.
  if (positional.size() != 2) throw UsageError("expected the content folder and the output folder");
  options.content = positional[0];
  options.output = positional[1];
  return options;
}

// The picture with the start of the main text standing in the scroller
// window, as the show has it once the first glyphs have crossed it.
IndexedImage scroller_preview(const IndexedImage& picture, const IndexedImage& sheet,
                              const std::vector<std::uint8_t>& text) {
  IndexedImage shown = with_backdrop(picture);
  const auto& order = unchained::content::GlyphOrder;
  // The 200 columns show twelve whole letters and half of a thirteenth, so text must hold at least
  // 13 bytes.
  for (int x = 0; x < 200; ++x) {
    const std::uint8_t c = text[static_cast<std::size_t>(x / 16)];
    // A byte missing from the glyph order falls back to the first cell.
    std::size_t cell = 0;
    for (std::size_t i = 0; i < order.size(); ++i)
      if (order[i] == c) {
        cell = i;
        break;
      }
    // Cell 47 lies in column 7 of row 2, so its pixels start at x 112 and y 32 in the sheet.
    const int sx = FontSheetLayout::kCell * static_cast<int>(cell % 20) + x % 16;
    const int sy = FontSheetLayout::kCell * static_cast<int>(cell / 20);
    for (int r = 0; r < 16; ++r) shown.at(60 + x, 132 + r) = sheet.at(sx, sy + r);
  }
  return shown;
}

// The font is read first because both the sheet and the picture are rendered from it. The checks
// and the reading of the texts come before the first write, so an exception from them leaves an
// existing header as it was.
void generate(const Options& options) {
  const FontSource font = read_font_source(options.content / "font" / "glyphs.txt");
  const IndexedImage sheet = render_font_sheet(font);
  check_font_sheet(sheet);

  const IndexedImage picture = render_picture(read_picture_layout(options.content / "picture" / "scene.txt"), font);
  check_picture(picture);

  BuiltInArt art;
  art.picture = picture.pixels;
  art.font_sheet = sheet.pixels;
  art.main_text = read_scroll_text(options.content / "texts" / "main.txt", 359);
  art.members_text = read_scroll_text(options.content / "texts" / "members.txt", 1115);

  std::filesystem::create_directories(options.output);
  write_art_header(options.output / "built_in_art.h", art);

  // Previews come after the header, so if one fails the program returns 1 with the new header
  // already written.
  if (!options.preview.empty()) {
    const auto& palette = unchained::content::SourcePalette;
    std::filesystem::create_directories(options.preview);
    // The backdrop is added only for previews; the header receives the picture's pixels without
    // it.
    write_preview_png(options.preview / "picture.png", with_backdrop(picture), palette, 1);
    write_preview_png(options.preview / "fontsheet.png", sheet, palette, 3);
    write_preview_png(options.preview / "scroller.png", scroller_preview(picture, sheet, art.main_text), palette, 2);
  }
}

}  // namespace

}  // namespace contentgen

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    contentgen::generate(contentgen::parse_options(args));
    // UsageError must be caught before std::exception, its base, or its own exit code and the
    // usage text would not be reached.
    return 0;
  } catch (const contentgen::UsageError& e) {
    std::cerr << "contentgen: " << e.what() << "\nusage: contentgen CONTENT_DIR OUTPUT_DIR [--preview DIR]\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "contentgen: error: " << e.what() << "\n";
    return 1;
  }
}
