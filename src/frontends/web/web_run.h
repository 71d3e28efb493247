#pragma once
// One run of the intro in the page: a fresh PC started into DOS and the
// program on it, as the address's options set them up.

#include "frontends/common/run_options.h"
#include "frontends/web/web_inspector.h"

namespace unchained::frontends {

// Runs the program, then DOS at its prompt on the screen the program left
// until a key is pressed in the page; the program's exit code. The
// inspector's panels are shown while the page has `inspector` open.
int run_in_page(const RunOptions& options, WebInspector& inspector);

}  // namespace unchained::frontends
