#pragma once
// What the command line asks of a run. These options belong to the host;
// the program itself sees no arguments.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/software_pc.h"

namespace unchained::frontends {

struct ScriptedKey {
  std::uint64_t frame;  // the byte enters the keyboard controller at this frame's retrace
  std::uint8_t byte;
};

struct Shot {
  std::uint64_t frame;
  std::string path;
};

struct RunOptions {
  bool headless = false;
  bool realtime = false;
  std::vector<ScriptedKey> keys;  // in frame order; within a frame, as written
  std::vector<Shot> shots;
  std::optional<std::string> record_dir;
  std::optional<std::uint64_t> frame_limit;
  platform::AdapterKind adapter = platform::AdapterKind::vga;
};

}  // namespace unchained::frontends
