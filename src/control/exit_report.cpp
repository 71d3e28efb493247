/*
 * Samples four I/O ports and a ROM checksum, then overwrites the number fields of the report in
 * place with them, the scroll position and a fixed offset. capture_snapshot has to run before
 * format_report, which would otherwise print the zeros snapshot_ starts with.
 */
#include "control/exit_report.h"

namespace unchained {

void ExitReport::capture_snapshot() {
  snapshot_.port20 = pc_.read_port(0x20);
  snapshot_.port21 = pc_.read_port(0x21);
  snapshot_.port70 = pc_.read_port(0x70);
  snapshot_.port71 = pc_.read_port(0x71);
  std::uint16_t sum = 0;
  // Adds 2047 words from 0FFEh down to 0002h, modulo 65536. The word at 0 is left out, which also
  // keeps the unsigned offset from wrapping.
  for (std::uint16_t offset = 0x0FFE; offset >= 0x0002; offset -= 2) {
    sum = static_cast<std::uint16_t>(sum + pc_.rom_word(offset));
  }
  snapshot_.rom_word_sum = sum;
}

void ExitReport::format_report() {
  std::size_t cursor = 2;
  cursor = write_decimal5(state_.ScrollPosition, cursor);
  cursor = write_decimal5(kReportCodeOffset, cursor);
  cursor = write_decimal5(snapshot_.rom_word_sum, cursor);
  cursor += 2;
  cursor = write_binary8(snapshot_.port20, cursor);
  cursor = write_binary8(snapshot_.port21, cursor);
  cursor = write_binary8(snapshot_.port70, cursor);
  write_binary8(snapshot_.port71, cursor);
}

std::size_t ExitReport::write_decimal5(std::uint16_t value, std::size_t cursor) {
  for (const std::uint16_t place : {std::uint16_t{10000}, std::uint16_t{1000}, std::uint16_t{100}, std::uint16_t{10}}) {
    std::uint8_t digit = 0;
    while (value >= place) {
      value = static_cast<std::uint16_t>(value - place);
      ++digit;
    }
    report_[cursor++] = static_cast<std::uint8_t>('0' + digit);
  }
  report_[cursor] = static_cast<std::uint8_t>('0' + value);
  // cursor is on the last digit here, so +4 skips it and a three-byte label: a field begun at 2
  // gives 10.
  return cursor + 4;
}

std::size_t ExitReport::write_binary8(std::uint8_t value, std::size_t cursor) {
  for (int bit = 7; bit >= 0; --bit) report_[cursor++] = (value >> bit) & 1 ? '1' : '0';
  return cursor + 4;
}

}  // namespace unchained
