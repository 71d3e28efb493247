#pragma once
// The loader screen: whatever the DOS screen shows morphs, byte by byte,
// into the loader image, centred on a black screen; then the program waits,
// polling the keyboard itself, for the Escape release. Left Ctrl held with W
// (the member chord) quietly selects the members' scroll text meanwhile.

#include <array>
#include <cstdint>

#include "content/intro_content.h"
#include "platform/pc_operations.h"
#include "shared/scan_codes.h"
#include "shared/show_state.h"

namespace unchained {

class LoaderScreen {
 public:
  static constexpr std::size_t kTargetBytes = 8010;  // an 80-column screen of up to 50 rows
  static constexpr std::uint8_t kImageRows = 10;
  static constexpr std::uint8_t kImageAttribute = 0x07;
  static constexpr unsigned kMaxMorphPasses = 256;
  static constexpr std::uint8_t kChordModifier = scan::kLeftCtrl;
  static constexpr std::uint8_t kChordLetter = scan::kW;

  LoaderScreen(platform::PcOperations& pc, ShowState& state, const IntroContent& content)
      : pc_(pc), state_(state), content_(content) {}

  void show_loader_screen();

  static bool mode_is_accepted(std::uint8_t columns, std::uint8_t mode);
  static std::uint8_t start_row(std::uint8_t rows);
  void build_target(std::uint8_t rows, std::uint16_t regen);
  // Passes over text memory until one changes nothing; returns the passes made.
  unsigned morph(std::uint16_t regen);
  void wait_for_escape_release();

  const std::array<std::uint8_t, kTargetBytes>& target() const { return TextTargetBuffer; }

 private:
  void select_members_text();

  platform::PcOperations& pc_;
  ShowState& state_;
  const IntroContent& content_;
  std::array<std::uint8_t, kTargetBytes> TextTargetBuffer{};
};

}  // namespace unchained
