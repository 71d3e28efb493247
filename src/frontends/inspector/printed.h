#pragma once
// printf-style formatting into a std::string, for the panels' short lines.

#include <cstdarg>
#include <cstdio>
#include <string>

namespace unchained::frontends::inspector {

inline std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline std::string printed(const char* format, ...) {
  char text[128];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  return text;
}

}  // namespace unchained::frontends::inspector
