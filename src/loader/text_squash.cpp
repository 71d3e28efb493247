#include "loader/text_squash.h"

namespace unchained {

// The squash arrives with the text-mode loader.
void TextSquash::squash_text_screen() {}

}  // namespace unchained
