#pragma once
// The CMOS clock and setup RAM behind ports 70h (index) and 71h (data).
// Its contents are fixed: a run reads the same bytes every time.

#include <array>
#include <cstdint>

namespace unchained::platform {

class Cmos {
 public:
  Cmos();
  std::uint8_t read_index() const { return index_; }
  void write_index(std::uint8_t value) { index_ = value; }
  std::uint8_t read_data() const { return ram_[index_ & 0x7F]; }
  void write_data(std::uint8_t value) { ram_[index_ & 0x7F] = value; }

 private:
  std::array<std::uint8_t, 128> ram_{};
  std::uint8_t index_ = 0x0D;  // the BIOS's last look was at status register D
};

}  // namespace unchained::platform
