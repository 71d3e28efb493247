#pragma once
// The program's console bytes as text for the page to show under the
// picture: code page 437 to UTF-8, a line break for each LF, CRs dropped.

#include <string>
#include <string_view>

namespace unchained::frontends {

std::string report_text(std::string_view console);

}  // namespace unchained::frontends
