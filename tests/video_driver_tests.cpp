// Which of SDL's video drivers the window may start on, for environments
// as a desktop, a server, a container or an SSH session leave them.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "frontends/window/video_driver.h"

namespace unchained::frontends {
namespace {

// SDL 2.26's drivers on Debian, in its order.
const std::vector<std::string> kCompiled{"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"};

// Stands in for the process environment, so the tests neither read nor change the real one. The
// returned function holds its own copy of the map and stays valid after the argument is gone.
Environment environment(std::map<std::string, std::string> variables) {
  return [variables](const char* name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    // A missing name gives an empty optional, while a variable set to "" gives an empty string.
    // The cases below use both.
    if (found == variables.end()) return {};
    return found->second;
  };
}

TEST(VideoDriver, DriversThatShowNothingCountOnlyWhenAskedForByName) {
  struct Case {
    const char* driver;
    std::vector<std::string> asked;
    bool shows;
  };
  // The last two rows set the limits: names match whatever their case, and asking for offscreen
  // does not let dummy count.
  const Case cases[] = {
      {"x11", {}, true},
      {"wayland", {}, true},
      {"KMSDRM", {}, true},
      {"offscreen", {}, false},
      {"dummy", {}, false},
      {"evdev", {}, false},
      {"offscreen", {"offscreen"}, true},
      {"offscreen", {"x11", "Offscreen"}, true},
      {"dummy", {"offscreen"}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shows_a_display(c.driver, c.asked), c.shows) << c.driver << " with " << c.asked.size() << " asked";
  }
}

TEST(VideoDriver, SdlVideodriverIsReadAsItsCommaSeparatedList) {
  EXPECT_TRUE(asked_drivers(environment({})).empty());
  EXPECT_TRUE(asked_drivers(environment({{"SDL_VIDEODRIVER", ""}})).empty());
  // A lone comma holds two empty names, which must count as no request at all.
  EXPECT_TRUE(asked_drivers(environment({{"SDL_VIDEODRIVER", ","}})).empty());
  EXPECT_EQ(asked_drivers(environment({{"SDL_VIDEODRIVER", "x11"}})), std::vector<std::string>{"x11"});
  // Empty names between and after commas are dropped, and the order of the rest is kept.
  EXPECT_EQ(asked_drivers(environment({{"SDL_VIDEODRIVER", "wayland,,x11,"}})),
            (std::vector<std::string>{"wayland", "x11"}));
}

TEST(VideoDriver, WaylandIsTriedOnlyWhereItsServerCouldBe) {
  struct Case {
    std::map<std::string, std::string> variables;
    const char* drivers;
  };
  // A plain WAYLAND_DISPLAY name is looked up inside XDG_RUNTIME_DIR, so alone it leads nowhere;
  // an absolute path or an already open WAYLAND_SOCKET needs no directory. x11 stays in the list
  // even without DISPLAY.
  const Case cases[] = {
      {{}, "x11,KMSDRM"},
      {{{"DISPLAY", ":0"}}, "x11,KMSDRM"},
      {{{"XDG_RUNTIME_DIR", ""}}, "x11,KMSDRM"},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, "x11,KMSDRM"},
      {{{"XDG_RUNTIME_DIR", "/run/user/1000"}}, "x11,wayland,KMSDRM"},
      {{{"WAYLAND_DISPLAY", "/run/user/1000/wayland-0"}}, "x11,wayland,KMSDRM"},
      {{{"WAYLAND_SOCKET", "5"}}, "x11,wayland,KMSDRM"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(drivers_to_try(kCompiled, environment(c.variables)), c.drivers);
  }
  // With only drivers that show nothing, the list is an empty string.
  EXPECT_EQ(drivers_to_try({"offscreen", "dummy"}, environment({})), "");
}

TEST(VideoDriver, NoDisplayNamesTheServersThatWereSet) {
  EXPECT_EQ(no_display_reason(environment({})), "no display (no X11 or Wayland server)");
  // A variable set to an empty string counts as unset, and the message does not name it.
  EXPECT_EQ(no_display_reason(environment({{"DISPLAY", ""}})), "no display (no X11 or Wayland server)");
  EXPECT_EQ(no_display_reason(environment({{"DISPLAY", ":7"}, {"WAYLAND_DISPLAY", "wayland-1"}})),
            "no display could be reached (DISPLAY=:7, WAYLAND_DISPLAY=wayland-1)");
}

}  // namespace
}  // namespace unchained::frontends
