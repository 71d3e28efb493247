// Pictures sent whole: the PNG of a frame (indexed where it has at most
// 256 colours) decodes to the frame; base64 as the standard writes it; the
// kitty graphics protocol's chunks; a picture already shown costs nothing;
// the 4:3 rectangle of whole cells it is placed over.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frontends/terminal/terminal_fit.h"
#include "frontends/terminal/terminal_kitty.h"
#include "frontends/terminal/terminal_png.h"

namespace unchained::frontends {
namespace {

// Pixels are stored row by row from the top, so (x, y) lies at y * width + x. `colour` is a plain
// function pointer, so only lambdas without captures fit.
platform::RgbImage image_of(int width, int height, std::uint32_t (*colour)(int x, int y)) {
  platform::RgbImage image;
  image.width = width;
  image.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.pixels.push_back(colour(x, y));
  return image;
}

// The PNG decoded by libpng, as 0x00RRGGBB pixels.
platform::RgbImage decoded(const std::string& png) {
  png_image reader{};
  reader.version = PNG_IMAGE_VERSION;
  platform::RgbImage image;
  // On failure the image goes back without pixels, which makes the comparison with the frame fail.
  if (!png_image_begin_read_from_memory(&reader, png.data(), png.size())) return image;
  // Has to be set between the two reading calls and before the buffer is sized. It makes libpng
  // expand a palette too, so both kinds of PNG compare as three bytes a pixel.
  reader.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(reader));
  if (!png_image_finish_read(&reader, nullptr, rgb.data(), 0, nullptr)) return image;
  image.width = static_cast<int>(reader.width);
  image.height = static_cast<int>(reader.height);
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    image.pixels.push_back(platform::RgbImage::rgb(rgb[i], rgb[i + 1], rgb[i + 2]));
  return image;
}

// Byte 25 follows the signature (8), the header chunk's length and type (8), width and height (8)
// and the bit depth (1).
unsigned colour_type(const std::string& png) { return static_cast<unsigned char>(png.at(25)); }

TEST(PngEncoderTest, AFrameOfFewColoursIsIndexedAndDecodesToItself) {
  // The sum modulo 3 gives just three colours, well within a palette.
  const platform::RgbImage frame =
      image_of(320, 200, [](int x, int y) { return static_cast<std::uint32_t>((x / 40 + y / 50) % 3) * 0x3F1F0Fu; });
  PngEncoder encoder;
  std::string png;
  encoder.encode(frame, png);
  EXPECT_EQ(colour_type(png), 3u) << "indexed";
  const platform::RgbImage back = decoded(png);
  EXPECT_EQ(back.width, 320);
  EXPECT_EQ(back.height, 200);
  EXPECT_EQ(back.pixels, frame.pixels);
}

TEST(PngEncoderTest, AFrameOfMoreThan256ColoursIsRgbAndDecodesToItself) {
  // Red takes the low byte of x and green the high one, so x = 256 differs from x = 0, and all
  // 6000 pixels have colours of their own.
  const platform::RgbImage frame = image_of(300, 20, [](int x, int y) {
    return platform::RgbImage::rgb(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(x >> 8),
                                   static_cast<std::uint8_t>(y));
  });
  PngEncoder encoder;
  std::string png;
  encoder.encode(frame, png);
  EXPECT_EQ(colour_type(png), 2u) << "RGB";
  EXPECT_EQ(decoded(png).pixels, frame.pixels);
  // The same encoder takes an indexed frame again after it.
  const platform::RgbImage plain = image_of(4, 4, [](int, int) { return 0x123456u; });
  // `png` still holds the RGB picture, so this also shows that encoding replaces the string's
  // contents.
  encoder.encode(plain, png);
  EXPECT_EQ(colour_type(png), 3u);
  EXPECT_EQ(decoded(png).pixels, plain.pixels);
}

TEST(Base64Test, AsTheStandardWritesIt) {
  for (const auto& [bytes, text] : {std::pair{"", ""}, std::pair{"f", "Zg=="}, std::pair{"fo", "Zm8="},
                                    std::pair{"foo", "Zm9v"}, std::pair{"foobar", "Zm9vYmFy"}}) {
    std::string out;
    put_base64(bytes, out);
    EXPECT_EQ(out, text) << bytes;
  }
  std::string out;
  // The length is given because the zero byte would end a C string. The 24 bits split into 63, 48,
  // 3 and 62, which are / w D +.
  put_base64(std::string("\xFF\x00\xFE", 3), out);
  EXPECT_EQ(out, "/wD+");
}

TEST(KittyPictureTest, ChunksOfAtMost4096WithTheKeysOnTheFirst) {
  const std::string png(10000, 'x');  // 13336 characters of base64: four chunks
  std::string out;
  put_kitty_picture(png, 120, 45, out);
  std::vector<std::string> keys;
  std::string payload;
  for (std::size_t at = 0; at < out.size();) {
    ASSERT_EQ(out.compare(at, 3, "\x1b_G"), 0) << at;
    const std::size_t semicolon = out.find(';', at);
    const std::size_t end = out.find("\x1b\\", at);
    ASSERT_LT(semicolon, end);
    keys.push_back(out.substr(at + 3, semicolon - at - 3));
    EXPECT_LE(end - semicolon - 1, 4096u);
    payload += out.substr(semicolon + 1, end - semicolon - 1);
    // The next chunk must start right behind this terminator, or the check at the top of the loop
    // fails.
    at = end + 2;
  }
  // m=1 says that more follows. Three full chunks take 12288 of the 13336 characters, and the
  // last, with m=0, the remaining 1048.
  EXPECT_EQ(keys, (std::vector<std::string>{"a=T,f=100,i=70,p=1,q=2,C=1,c=120,r=45,m=1", "m=1", "m=1", "m=0"}));
  std::string expected;
  put_base64(png, expected);
  EXPECT_EQ(payload, expected);
}

TEST(KittyPictureTest, APictureAlreadyShownThereCostsNothing) {
  platform::RgbImage frame = image_of(8, 5, [](int x, int) { return x < 4 ? 0xFF0000u : 0x0000FFu; });
  const CellRect place{2, 1, 40, 30};
  KittyPictures pictures;
  std::string out;
  pictures.show(frame, place, out);
  // Cells count from 0 and the terminal from 1, row first, so column 2 of row 1 becomes "2;3".
  // Searching backwards from position 0 tests for a prefix.
  EXPECT_EQ(out.rfind("\x1b[2;3H\x1b_Ga=T,f=100,", 0), 0u) << "from the place's top left";
  out.clear();
  pictures.show(frame, place, out);
  EXPECT_EQ(out, "") << "the same again";
  pictures.show(frame, CellRect{0, 0, 40, 30}, out);
  EXPECT_NE(out, "") << "somewhere else";
  out.clear();
  // The top row's fourth pixel, red until now: one pixel is enough to send the picture again.
  frame.pixels[3] = 0x00FF00;
  pictures.show(frame, CellRect{0, 0, 40, 30}, out);
  EXPECT_NE(out, "") << "a pixel changed";
  out.clear();
  // After this even the same picture in the same place is sent anew.
  pictures.forget();
  pictures.show(frame, CellRect{0, 0, 40, 30}, out);
  EXPECT_NE(out, "") << "forgotten";
  out.clear();
  pictures.hide(out);
  EXPECT_EQ(out, kKittyRemove);
  out.clear();
  pictures.hide(out);
  EXPECT_EQ(out, "") << "nothing left to take away";
}

struct CellsCase {
  int columns, rows, cell_width, cell_height;
  CellRect expected;
};

class FitPictureCells : public ::testing::TestWithParam<CellsCase> {};

TEST_P(FitPictureCells, IsTheLargestCentred4By3InWholeCells) {
  const CellsCase& c = GetParam();
  EXPECT_EQ(fit_picture_cells(c.columns, c.rows, c.cell_width, c.cell_height), c.expected);
}

// 160 x 50 cells of 8 x 20 are 1280 x 1000 pixels; at full width 4:3 needs 960 lines, 48 rows,
// leaving one above. 200 x 50 cells of 9 x 18 are limited by height: 1200 pixels across are 133
// whole columns, and half of the 67 left over, rounded down, is 33. No columns give an empty
// rectangle.
INSTANTIATE_TEST_SUITE_P(Table, FitPictureCells,
                         ::testing::Values(CellsCase{160, 50, 8, 20, {0, 1, 160, 48}},     // as wide as it goes
                                           CellsCase{80, 24, 0, 0, {8, 0, 64, 24}},        // unknown: 1 x 2
                                           CellsCase{100, 100, 10, 10, {0, 12, 100, 75}},  // square cells
                                           CellsCase{200, 50, 9, 18, {33, 0, 133, 50}},    // as tall as it goes
                                           CellsCase{0, 50, 8, 16, {0, 0, 0, 0}}));

}  // namespace
}  // namespace unchained::frontends
