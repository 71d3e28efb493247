#pragma once
// The squash: text rows shrink toward the top, one scan line every two
// frames, by lowering the character cell height.

#include "platform/pc_operations.h"

namespace unchained {

class TextSquash {
 public:
  explicit TextSquash(platform::PcOperations& pc) : pc_(pc) {}

  void squash_text_screen();

 private:
  platform::PcOperations& pc_;
};

}  // namespace unchained
