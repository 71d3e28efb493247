#include "loader/loader_screen.h"

namespace unchained {

// The morph and the key wait arrive with the loader image.
void LoaderScreen::show_loader_screen() {}

}  // namespace unchained
