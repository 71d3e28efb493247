#pragma once
// A loaded intro on a fresh PC, for driving the show's stages one at a
// time, with ways to read back the planar pages.

#include <cstdint>
#include <memory>

#include "control/intro.h"
#include "platform/software_pc.h"

namespace unchained::testing {

struct ShowBench {
  explicit ShowBench(const IntroContent& image = built_in_content()) : intro(std::make_unique<Intro>(machine, image)) {}

  std::uint8_t pixel(std::uint16_t page, unsigned x, unsigned y) const {
    return machine.vga().plane(x % 4, page + 80 * y + x / 4);
  }
  ShowState& state() { return intro->state; }
  const IntroContent& content() const { return intro->content; }

  platform::SoftwarePc machine;
  std::unique_ptr<Intro> intro;
};

}  // namespace unchained::testing
