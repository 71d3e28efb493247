#pragma once
// The adapter's four register files as a table a person can read: each
// register's index, name, value and what the value means to this adapter
// (write mode, the planes the map mask enables, the display start, the scan
// lines of a row …), and whether it changed since the frame before. The
// decoding is the adapter's knowledge, so it lives here beside it; whoever
// shows the table only lays it out.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vga/vga_registers.h"

namespace unchained::platform {

class VgaAdapter;

enum class RegisterFile : std::uint8_t { sequencer, graphics, crtc, attribute };

// A copy of the register files at one moment.
struct RegisterFiles {
  std::array<std::uint8_t, kSequencerRegisters> sequencer{};
  std::array<std::uint8_t, kGraphicsRegisters> graphics{};
  std::array<std::uint8_t, kCrtcRegisters> crtc{};
  std::array<std::uint8_t, kAttributeRegisters> attribute{};

  static RegisterFiles of(const VgaAdapter& vga);
  std::uint8_t value(RegisterFile file, std::uint8_t index) const;
  bool operator==(const RegisterFiles&) const = default;
};

// The short name of a file and its index port, as a table's heading: "SEQ 3C4h".
std::string_view register_file_name(RegisterFile file);
std::uint8_t register_count(RegisterFile file);
std::string_view register_name(RegisterFile file, std::uint8_t index);

// What the value of one register means, given all the files (some values
// take bits from a second register, as the CRTC's overflow): "write mode 1,
// read mode 0", "planes 0123", "start 3E80h", "2 lines a row". Empty where
// the adapter gives the register no meaning worth saying.
std::string register_meaning(const RegisterFiles& files, RegisterFile file, std::uint8_t index);

struct RegisterRow {
  RegisterFile file;
  std::uint8_t index;
  std::string_view name;
  std::uint8_t value;
  bool changed;  // differs from the files a frame earlier
  std::string meaning;
  bool operator==(const RegisterRow&) const = default;
};

// Every register of the four files, file by file in index order. Without
// `before`, nothing is marked changed.
std::vector<RegisterRow> register_rows(const RegisterFiles& now, const RegisterFiles* before);

}  // namespace unchained::platform
