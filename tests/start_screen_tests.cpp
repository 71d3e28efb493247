// The DOS screen the program starts on: its size (--text-rows) and its
// text (--screen), as the BIOS and DOS would leave them.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "frontends/common/command_line.h"
#include "frontends/common/screen_file.h"
#include "platform/bios_data_area.h"
#include "platform/dos.h"

namespace unchained {
namespace {

TEST(ScreenFile, MapsUtf8ToCodePage437AndKeepsOtherBytesAsTheyStand) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> rows;
  };
  // The é is two bytes of UTF-8 but one byte, 82h, in the code page, and the three bytes of the
  // snowman become a single question mark. The tab after one character fills seven columns, up to
  // column 8. The raw bytes are not valid UTF-8, so they are kept.
  const std::vector<Case> cases = {
      {"box drawing and ASCII", "┌─┐ A\n│é│\n", {"\xDA\xC4\xBF A", "\xB3\x82\xB3"}},
      {"CRLF line ends and a DOS end-of-file mark", "one\r\ntwo\r\n\x1A", {"one", "two"}},
      {"tabs to the next multiple of eight", "a\tb", {"a       b"}},
      {"characters the code page lacks", "snow ☃!", {"snow ?!"}},
      {"not UTF-8: raw code page 437", std::string("\xC9\xCD\xBB\n\xB0\xB1", 6), {"\xC9\xCD\xBB", "\xB0\xB1"}},
      {"the last line without a line end", "x\ny", {"x", "y"}},
  };
  for (const Case& c : cases) EXPECT_EQ(frontends::screen_rows(c.text), c.rows) << c.name;
}

TEST(ScreenFile, AFileThatCannotBeReadIsRefusedWithItsName) {
  std::string fault;
  EXPECT_FALSE(frontends::read_screen_file("/no/such/screen.txt", fault));
  EXPECT_NE(fault.find("/no/such/screen.txt"), std::string::npos);
  // On Linux a folder can be opened and only reading it fails, so an open that succeeds isn't
  // enough to accept the name.
  EXPECT_FALSE(frontends::read_screen_file("/tmp", fault)) << "a folder is no screen";
  const char* argv[] = {"unchained", "--headless", "--screen", "/no/such/screen.txt"};
  const auto command_line = frontends::parse_command_line(4, argv);
  EXPECT_FALSE(command_line.options);
  EXPECT_EQ(command_line.exit_code, frontends::kExitUsage);
}

TEST(StartScreen, TheRowCountSetsCellHeightRowsAndRegenAsTheBiosWould) {
  struct Case {
    unsigned rows;
    std::uint8_t max_scan_line;
    std::uint16_t regen;
  };
  // The low five bits of the scan line register are the cell height less one: 4Fh gives 16 lines,
  // 4Dh 14 and 47h 8. The regen size is rows times 160 bytes, as 28 * 160 = 4480, but 25 rows have
  // 4096 in place of 4000.
  for (const Case c : {Case{25, 0x4F, 4096}, Case{28, 0x4D, 4480}, Case{43, 0x47, 6880}, Case{50, 0x47, 8000}}) {
    platform::SoftwarePc machine;
    platform::start_dos_session(machine, {"C:\\>unchained"}, c.rows);
    EXPECT_EQ(machine.vga().crtc[platform::kCrtcMaxScanLine], c.max_scan_line) << c.rows;
    EXPECT_EQ(machine.read_low(platform::bda::kRowsMinusOne), c.rows - 1) << c.rows;
    EXPECT_EQ(machine.read_low_word(platform::bda::kRegenBytes), c.regen) << c.rows;
    EXPECT_EQ(machine.read_low_word(platform::bda::kCharacterHeight), (c.max_scan_line & 0x1F) + 1) << c.rows;
  }
}

TEST(StartScreen, ShowsTheRowsCutToTheScreenWithTheCursorAfterThem) {
  platform::SoftwarePc machine;
  std::vector<std::string> rows(30, "row");
  rows[0] = std::string(100, 'x');
  platform::start_dos_session(machine, rows, 28);
  // Cells take two bytes with the character in plane 0, so column c of row r is at 160 * r + 2 *
  // c.
  const auto& vga = machine.vga();
  EXPECT_EQ(vga.plane(0, 2 * 79), 'x');
  EXPECT_EQ(vga.plane(0, 2 * 80), 'r') << "column 80 of row 0 is cut, row 1 starts after it";
  EXPECT_EQ(vga.plane(0, 160 * 27), 'r');
  EXPECT_EQ(vga.plane(0, 160 * 28), ' ') << "rows past the 28th are cut";
  EXPECT_EQ(machine.read_low_word(platform::bda::kCursorPositions) >> 8, 27)
      << "a full screen keeps the cursor on its last row";
  platform::SoftwarePc short_screen;
  platform::start_dos_session(short_screen, {"a", "b"});
  // The row is in the high byte and the column in the low one: two rows leave the cursor at row 2,
  // column 0. The CRTC counts in characters, so its address is 2 * 80 = 160.
  EXPECT_EQ(short_screen.read_low_word(platform::bda::kCursorPositions), 2 << 8);
  const auto& crtc = short_screen.vga().crtc;
  EXPECT_EQ((crtc[platform::kCrtcCursorHigh] << 8) | crtc[platform::kCrtcCursorLow], 160);
}

}  // namespace
}  // namespace unchained
