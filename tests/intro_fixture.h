#pragma once
// A fresh PC started into its DOS session, with the intro loaded on it and
// a frame sink that sends scripted key bytes and watches the show's state.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "control/intro.h"
#include "platform/dos.h"
#include "platform/software_pc.h"

namespace unchained::testing {

struct KeyAt {
  std::uint64_t frame;
  std::uint8_t byte;
};

class ScriptedSink final : public platform::FrameSink {
 public:
  std::vector<KeyAt> keys;
  std::function<void(const platform::DisplayFrame&)> watch;
  std::uint64_t frames = 0;

  void on_display_frame(const platform::DisplayFrame& frame, platform::KeyboardLine& keyboard) override {
    frames = frame.number() + 1;
    for (const KeyAt& key : keys)
      if (key.frame == frame.number()) keyboard.send(key.byte);
    if (watch) watch(frame);
    if (frame.number() > 100000) throw platform::HostStop{99};  // a runaway test ends
  }
};

struct IntroRun {
  explicit IntroRun(platform::AdapterKind adapter = platform::AdapterKind::vga,
                    const IntroContent& image = built_in_content())
      : machine({.adapter = adapter, .console = [this](std::string_view b) { console.append(b); }}) {
    platform::start_dos_session(machine, platform::default_dos_screen());
    machine.set_frame_sink(&sink);
    intro = std::make_unique<Intro>(machine, image);
  }

  int run() {
    try {
      return intro->run();
    } catch (const platform::HostStop& stop) {
      return stop.exit_code;
    }
  }

  std::string console;
  ScriptedSink sink;
  platform::SoftwarePc machine;
  std::unique_ptr<Intro> intro;
};

}  // namespace unchained::testing
