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
  std::function<void(const platform::DisplayFrame&, platform::KeyboardLine&)> watch;
  std::uint64_t frames = 0;

  void on_display_frame(const platform::DisplayFrame& frame, platform::KeyboardLine& keyboard) override {
    frames = frame.number() + 1;
    for (const KeyAt& key : keys)
      if (key.frame == frame.number()) keyboard.send(key.byte);
    if (watch) watch(frame, keyboard);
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

  // The Escape release that ends the loader screen's wait.
  void release_loader() { sink.keys.push_back({0, 0x81}); }

  // Sends a byte at the retrace after the show's `calls`-th draw_frame
  // (0: the retrace the first call waits for).
  void send_in_show(std::uint16_t calls, std::uint8_t byte) {
    sink.watch = [this, calls, byte, sent = false](const platform::DisplayFrame&,
                                                   platform::KeyboardLine& line) mutable {
      const bool in_show = machine.read_low(0x449) == 0x13;
      if (!sent && in_show && intro->state.ScrollPosition == calls) {
        line.send(byte);
        sent = true;
      }
    };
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
