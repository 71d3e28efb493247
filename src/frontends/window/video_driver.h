#pragma once
// Which of SDL's video drivers the window may start on. SDL falls back on
// drivers that show nothing (offscreen, dummy, evdev): a window made there
// "opens" and the run goes on unseen, so unless the user named one of them
// in SDL_VIDEODRIVER they count as no display at all, and the run falls
// back to the terminal or says so. Wayland is left out where no Wayland
// server can be reached, before libwayland complains about a missing
// XDG_RUNTIME_DIR on standard error.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace unchained::frontends {

// The value of an environment variable, if it is set.
using Environment = std::function<std::optional<std::string>(const char* name)>;

// The process's own environment.
std::optional<std::string> process_environment(const char* name);

// The drivers SDL_VIDEODRIVER names, in its order; none when it is unset or empty.
std::vector<std::string> asked_drivers(const Environment& environment);

// Whether a window on `driver` can be seen, or the user asked for it by name.
bool shows_a_display(std::string_view driver, const std::vector<std::string>& asked);

// SDL's drivers (in its order) left to try when the user named none, as
// the comma-separated list SDL's video driver hint takes.
std::string drivers_to_try(const std::vector<std::string>& compiled, const Environment& environment);

// Why no window could be opened, for a run that has no display.
std::string no_display_reason(const Environment& environment);

}  // namespace unchained::frontends
