#pragma once
// The exit report: a few machine values captured at start-up, written at
// exit with the frame count into the numeric fields of the report. The
// report is this stage's own writable copy of the loaded template.

#include <array>
#include <cstdint>

#include "content/intro_content.h"
#include "platform/pc_operations.h"
#include "shared/show_state.h"

namespace unchained {

struct SystemSnapshot {
  std::uint8_t port20 = 0;
  std::uint8_t port21 = 0;
  std::uint8_t port70 = 0;
  std::uint8_t port71 = 0;
  std::uint16_t rom_word_sum = 0;
};

class ExitReport {
 public:
  static constexpr std::uint16_t kReportCodeOffset = 167;

  using Report = decltype(IntroContent::ReportTemplate);

  ExitReport(platform::PcOperations& pc, const ShowState& state, const IntroContent& content)
      : pc_(pc), state_(state), report_(content.ReportTemplate) {}

  void capture_snapshot();
  void format_report();

  // Each writer returns the cursor moved past its field and the label after it.
  std::size_t write_decimal5(std::uint16_t value, std::size_t cursor);
  std::size_t write_binary8(std::uint8_t value, std::size_t cursor);

  const SystemSnapshot& snapshot() const { return snapshot_; }
  const Report& report() const { return report_; }

 private:
  platform::PcOperations& pc_;
  const ShowState& state_;
  SystemSnapshot snapshot_;
  Report report_;  // the template, filled in place by format_report
};

}  // namespace unchained
