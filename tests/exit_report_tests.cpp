// The exit report: the snapshot taken at start-up and the fields written
// into the template at exit.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "show_fixture.h"

namespace unchained {
namespace {

using testing::ShowBench;

std::string text_of(const std::array<std::uint8_t, 234>& report) { return {report.begin(), report.end()}; }

TEST(ExitReport, DecimalFieldsHaveFiveDigitsAndMoveTheCursorPastTheLabel) {
  struct Case {
    std::uint16_t value;
    const char* digits;
  };
  for (const Case c : {Case{0, "00000"}, Case{3, "00003"}, Case{167, "00167"}, Case{9999, "09999"},
                       Case{10000, "10000"}, Case{65535, "65535"}}) {
    ShowBench bench;
    EXPECT_EQ(bench.intro->report.write_decimal5(c.value, 2), 10u);
    EXPECT_EQ(text_of(bench.intro->report.report()).substr(2, 5), c.digits);
    EXPECT_EQ(text_of(bench.intro->report.report()).substr(7, 3), " ip") << "the label after it is kept";
  }
}

TEST(ExitReport, BinaryFieldsHaveEightDigitsAndMoveTheCursorPastTheLabel) {
  struct Case {
    std::uint8_t value;
    const char* bits;
  };
  for (const Case c :
       {Case{0xA5, "10100101"}, Case{0x00, "00000000"}, Case{0xFF, "11111111"}, Case{0x01, "00000001"}}) {
    ShowBench bench;
    EXPECT_EQ(bench.intro->report.write_binary8(c.value, 28), 40u);
    EXPECT_EQ(text_of(bench.intro->report.report()).substr(28, 12), std::string(c.bits) + " 21:");
  }
}

TEST(ExitReport, TheFilledReportHasEveryFieldInItsPlace) {
  ShowBench bench;
  // Port bytes to be told apart: no request pending at the interrupt
  // controller, its mask A5h, CMOS index 0Ah holding 26h.
  bench.machine.out(platform::port::kPicMask, 0xA5);
  bench.machine.cmos().write_index(0x0A);
  bench.machine.cmos().write_data(0x26);
  bench.intro->report.capture_snapshot();
  // The ROM sum is that of all 2048 words but the one at 0000h.
  std::uint16_t all_words = 0;
  for (unsigned offset = 0; offset < 0x1000; offset += 2)
    all_words = static_cast<std::uint16_t>(all_words + bench.machine.rom().word(offset));
  const auto sum = static_cast<std::uint16_t>(all_words - bench.machine.rom().word(0));
  EXPECT_EQ(bench.intro->report.snapshot().rom_word_sum, sum);
  bench.state().ScrollPosition = 65535;
  bench.intro->report.format_report();
  const std::string report = text_of(bench.intro->report.report());
  char re[6];
  std::snprintf(re, sizeof re, "%05u", unsigned{sum});
  EXPECT_EQ(report.substr(0, 74),
            "la65535 ip00167 re" + std::string(re) + "  20:00000000 21:10100101 70:00001010 71:00100110\n\r");
  EXPECT_EQ(report.substr(74, 72), std::string(72, '-'));
  EXPECT_EQ(report.find('$'), 233u) << "233 bytes are printed";
  EXPECT_EQ(report.substr(146, 2), "\n\r");
  EXPECT_EQ(report.substr(206, 2), "\n\r");
  EXPECT_EQ(report.substr(231, 2), "\n\r");
}

}  // namespace
}  // namespace unchained
