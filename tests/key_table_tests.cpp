// The one table of PC keys and their scan code set 1 bytes, and the hosts
// that name keys through it: the window's SDL keys, key scripts, and the
// names the command line's help lists.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/common/key_script.h"
#include "frontends/window/sdl_keymap.h"
#include "platform/scan_codes.h"

namespace unchained::frontends {
namespace {

using Bytes = std::vector<std::uint8_t>;
using platform::PcKey;

// The bytes expected on press and on release. An empty list means that nothing is sent.
struct SdlCase {
  SDL_Scancode sdl;
  Bytes make;
  Bytes brk;
};

TEST(ScanCodeTableTest, SdlKeysSendWhatAnEnhancedKeyboardSends) {
  // A plain key's break is its make with bit 7 set, as 1Eh and 9Eh for A; an E0h prefix stays as
  // it is before each code. Print Screen releases its two codes in reverse order, and Pause sends
  // everything on the press and nothing on release.
  const SdlCase cases[] = {
      {SDL_SCANCODE_ESCAPE, {0x01}, {0x81}},
      {SDL_SCANCODE_A, {0x1E}, {0x9E}},
      {SDL_SCANCODE_0, {0x0B}, {0x8B}},
      {SDL_SCANCODE_F11, {0x57}, {0xD7}},
      {SDL_SCANCODE_KP_PLUS, {0x4E}, {0xCE}},
      {SDL_SCANCODE_KP_ENTER, {0xE0, 0x1C}, {0xE0, 0x9C}},  // Enter's code, told apart by the prefix
      {SDL_SCANCODE_RCTRL, {0xE0, 0x1D}, {0xE0, 0x9D}},
      {SDL_SCANCODE_UP, {0xE0, 0x48}, {0xE0, 0xC8}},
      {SDL_SCANCODE_KP_8, {0x48}, {0xC8}},
      {SDL_SCANCODE_NONUSHASH, {0x2B}, {0xAB}},  // the ISO '#' sits where backslash does
      {SDL_SCANCODE_NONUSBACKSLASH, {0x56}, {0xD6}},
      {SDL_SCANCODE_PRINTSCREEN, {0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0xB7, 0xE0, 0xAA}},
      {SDL_SCANCODE_PAUSE, {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}},
      {SDL_SCANCODE_VOLUMEUP, {}, {}},  // no such key on a PC keyboard
  };
  for (const SdlCase& c : cases) {
    EXPECT_EQ(scan_codes_for(c.sdl, true), c.make) << "SDL scancode " << c.sdl;
    EXPECT_EQ(scan_codes_for(c.sdl, false), c.brk) << "SDL scancode " << c.sdl;
  }
}

TEST(ScanCodeTableTest, EveryKeyHasOneNameAndOneSdlKeyAndNoTwoKeysSendTheSame) {
  std::set<std::string_view> names;
  std::set<std::string> makes;  // the bytes as a string: GCC 12 misreads a set of vectors (false -Wstringop-overread)
  std::set<PcKey> reached;
  // Maps every SDL scancode, including those no PC key stands for, to collect the PC keys a window
  // can send.
  for (int sdl = 0; sdl < SDL_NUM_SCANCODES; ++sdl) reached.insert(pc_key_of(static_cast<SDL_Scancode>(sdl)));
  // Entry 0 is left out, as it is in the help test's expected names.
  for (std::size_t i = 1; i < platform::kScanCodes.size(); ++i) {
    const platform::ScanCode& code = platform::kScanCodes[i];
    EXPECT_TRUE(names.insert(code.name).second) << code.name << " named twice";
    Bytes make;
    platform::make_bytes(code.key, make);
    // insert's second is false when the value was already there, so two keys sharing a make fail
    // here, though keys differing only by the E0h prefix pass.
    EXPECT_TRUE(makes.insert(std::string(make.begin(), make.end())).second) << code.name << " sends another key's make";
    // Looking the name up must lead back to the entry it came from.
    EXPECT_EQ(platform::key_named(code.name), code.key) << code.name;
    EXPECT_TRUE(reached.count(code.key)) << code.name << " has no SDL key";
  }
  // Names match exactly: an empty one finds no key, and the key called esc has no longer spelling.
  EXPECT_FALSE(platform::key_named(""));
  EXPECT_FALSE(platform::key_named("escape"));
}

struct ScriptCase {
  const char* script;
  std::vector<ScriptedKey> expected;
};

TEST(KeyScriptTest, NamedKeysSendAllTheirBytesAtTheirFrame) {
  // Events come out in frame order, so lshift at frame 2 moves ahead of the frame 7 pair.
  // Releasing Pause adds no event. A raw code is sent as given with +, and with bit 7 set with -,
  // so 4Eh becomes CEh; the hex prefix may be in either case.
  const ScriptCase cases[] = {
      {"3:+esc,5:-esc", {{3, 0x01}, {5, 0x81}}},
      {"7:+kp-plus,7:-kp-plus,2:+lshift", {{2, 0x2A}, {7, 0x4E}, {7, 0xCE}}},
      {"1:+up,1:-up", {{1, 0xE0}, {1, 0x48}, {1, 0xE0}, {1, 0xC8}}},
      {"4:+pause,5:-pause", {{4, 0xE1}, {4, 0x1D}, {4, 0x45}, {4, 0xE1}, {4, 0x9D}, {4, 0xC5}}},
      {"0:+0x4e,0:-0X4E,9:+0xe0", {{0, 0x4E}, {0, 0xCE}, {9, 0xE0}}},
  };
  for (const ScriptCase& c : cases) {
    const std::vector<ScriptedKey> events = parse_key_script(c.script);
    // The loop below indexes both lists by the same i, so a difference in length has to stop the
    // test first.
    ASSERT_EQ(events.size(), c.expected.size()) << c.script;
    for (std::size_t i = 0; i < events.size(); ++i) {
      EXPECT_EQ(events[i].frame, c.expected[i].frame) << c.script << " #" << i;
      EXPECT_EQ(events[i].byte, c.expected[i].byte) << c.script << " #" << i;
    }
  }
  // Names are case-sensitive, and a raw code needs at least one digit and must fit a byte, which
  // 1FFh doesn't.
  for (const char* refused : {"1:+Esc", "1:+escape", "1:+", "1:+0x", "1:+0x1ff", "1:+kp-10"}) {
    EXPECT_THROW(parse_key_script(refused), KeyScriptError) << refused;
  }
}

// The help's words, its ranges spelled out again.
std::set<std::string> names_in_help(const std::string& help) {
  std::set<std::string> names;
  std::istringstream words(help);
  for (std::string word; words >> word;) {
    // A word without dots is a name by itself; otherwise the text on either side of the dots names
    // the ends of a range.
    const std::size_t dots = word.find("..");
    if (dots == std::string::npos) {
      names.insert(word);
      continue;
    }
    const std::string first = word.substr(0, dots);
    const std::string last = word.substr(dots + 2);
    bool inside = false;
    // Walks the table from first to last in its own order, both ends included, so kp-0..kp-9 gives
    // whatever entries lie between them there. A first name not in the table adds nothing, and the
    // comparison then fails.
    for (const platform::ScanCode& code : platform::kScanCodes) {
      inside = inside || code.name == first;
      if (inside) names.insert(std::string(code.name));
      if (code.name == last) break;
    }
  }
  return names;
}

TEST(KeyScriptTest, TheHelpListsEveryNameInLinesThatFit) {
  const std::string help = key_names_for_help(60);
  std::set<std::string> expected;
  for (std::size_t i = 1; i < platform::kScanCodes.size(); ++i) expected.emplace(platform::kScanCodes[i].name);
  // Equal sets mean that no key is missing from the help and that no word in it is unknown to the
  // table.
  EXPECT_EQ(names_in_help(help), expected);
  EXPECT_NE(help.find("a..z 0..9 f1..f12 esc"), std::string::npos) << help;
  EXPECT_NE(help.find("kp-0..kp-9"), std::string::npos) << help;
  // 60 is the width asked for above, and a line may fill it exactly.
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 60u) << line;
}

}  // namespace
}  // namespace unchained::frontends
