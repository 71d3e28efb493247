#pragma once
// Numbers written for people, as the machine's views and the inspector
// show them: decimal, hexadecimal in capitals with as many digits as the
// register or address has, and fractions such as seconds to three places;
// and lines joined from them and words. Not printf: the page would load
// all of its floating-point formatting for these.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace unchained::platform {

// A number's characters, held without allocating.
class NumberText {
 public:
  static constexpr std::size_t kCapacity = 32;
  operator std::string_view() const { return {text_ + kCapacity - size_, size_}; }
  // Characters are added from the right.
  void prepend(char c) {
    if (size_ < kCapacity) text_[kCapacity - ++size_] = c;
  }
  // Filled with `fill` on the left up to `width` characters.
  void pad_to(std::size_t width, char fill) {
    while (size_ < width && size_ < kCapacity) prepend(fill);
  }
  std::size_t size() const { return size_; }

 private:
  char text_[kCapacity] = {};
  std::size_t size_ = 0;
};

// `value`'s decimal digits put before `text`'s characters.
inline void prepend_decimal(NumberText& text, std::uint64_t value) {
  do {
    text.prepend(static_cast<char>('0' + value % 10));
    value /= 10;
  } while (value != 0);
}

// `value` in decimal, spaces before it up to `width` characters.
inline NumberText decimal(std::uint64_t value, std::size_t width = 0) {
  NumberText text;
  prepend_decimal(text, value);
  text.pad_to(width, ' ');
  return text;
}

// `value` in hexadecimal capitals, zeros before it up to `digits` of them.
inline NumberText hex(std::uint64_t value, std::size_t digits = 1) {
  NumberText text;
  do {
    text.prepend("0123456789ABCDEF"[value & 0x0F]);
    value >>= 4;
  } while (value != 0);
  text.pad_to(digits, '0');
  return text;
}

// numerator / denominator in decimal with `places` decimals, the last
// rounded to nearest (a half up), spaces before it up to `width` characters.
inline NumberText fraction(std::uint64_t numerator, std::uint64_t denominator, unsigned places, std::size_t width = 0) {
  std::uint64_t scale = 1;
  for (unsigned i = 0; i < places; ++i) scale *= 10;
  std::uint64_t scaled = (2 * numerator * scale + denominator) / (2 * denominator);
  NumberText text;
  for (unsigned i = 0; i < places; ++i, scaled /= 10) text.prepend(static_cast<char>('0' + scaled % 10));
  if (places) text.prepend('.');
  prepend_decimal(text, scaled);
  text.pad_to(width, ' ');
  return text;
}

// The parts one after another.
inline std::string joined(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (const std::string_view part : parts) size += part.size();
  std::string text;
  text.reserve(size);
  for (const std::string_view part : parts) text += part;
  return text;
}

}  // namespace unchained::platform
