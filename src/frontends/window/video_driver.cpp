/*
 * Reads the environment to decide which video drivers are worth starting, and words the error when
 * none will do. Lookups go through the Environment passed in, so the decisions can run on made-up
 * variables; process_environment is the real one.
 */
#include "frontends/window/video_driver.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace unchained::frontends {

namespace {

constexpr std::array<std::string_view, 3> kUnseenDrivers{"offscreen", "dummy", "evdev"};

// SDL compares driver names without regard to case.
bool same_name(std::string_view a, std::string_view b) {
  // Giving both ends makes names of different length unequal, so a prefix never matches.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // tolower is undefined for negative values, which a plain char can hold.
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// A variable that is present but empty counts as not set.
bool set(const Environment& environment, const char* name) {
  const auto value = environment(name);
  return value && !value->empty();
}

// libwayland finds its server at WAYLAND_SOCKET, at an absolute
// WAYLAND_DISPLAY, or in XDG_RUNTIME_DIR; without any of them it has none.
bool wayland_reachable(const Environment& environment) {
  if (set(environment, "WAYLAND_SOCKET") || set(environment, "XDG_RUNTIME_DIR")) return true;
  // A relative name such as wayland-0 is looked up in XDG_RUNTIME_DIR, already found missing here.
  const auto display = environment("WAYLAND_DISPLAY");
  return display && display->starts_with('/');
}

}  // namespace

std::optional<std::string> process_environment(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return {};
  return std::string(value);
}

std::vector<std::string> asked_drivers(const Environment& environment) {
  std::vector<std::string> drivers;
  const std::string list = environment("SDL_VIDEODRIVER").value_or("");
  for (std::size_t start = 0; start < list.size();) {
    // Without a further comma, find gives npos and min cuts it to the end of the list.
    const std::size_t comma = std::min(list.find(',', start), list.size());
    // Skips empty names: "x11,,wayland" gives x11 and wayland.
    if (comma > start) drivers.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  return drivers;
}

bool shows_a_display(std::string_view driver, const std::vector<std::string>& asked) {
  const auto named = [&](std::string_view name) { return same_name(name, driver); };
  if (std::any_of(asked.begin(), asked.end(), named)) return true;
  return std::none_of(kUnseenDrivers.begin(), kUnseenDrivers.end(), named);
}

std::string drivers_to_try(const std::vector<std::string>& compiled, const Environment& environment) {
  const bool wayland = wayland_reachable(environment);
  std::string list;
  for (const std::string& driver : compiled) {
    // With nothing asked for, the unseen drivers always drop out.
    if (!shows_a_display(driver, {})) continue;
    if (!wayland && same_name(driver, "wayland")) continue;
    if (!list.empty()) list += ',';
    list += driver;
  }
  // Empty when no driver is left, which SdlWindow::Video takes as having no display.
  return list;
}

std::string no_display_reason(const Environment& environment) {
  std::string servers;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    if (!set(environment, name)) continue;
    servers += (servers.empty() ? "" : ", ") + std::string(name) + "=" + *environment(name);
  }
  if (servers.empty()) return "no display (no X11 or Wayland server)";
  // DISPLAY=:0 alone gives "no display could be reached (DISPLAY=:0)".
  return "no display could be reached (" + servers + ")";
}

}  // namespace unchained::frontends
