#pragma once
// The web front-end: real time, paced by the page. At every retrace the
// run waits for the page's clock to reach the frame (the PC yields to the
// page there), takes the key bytes the page queued, and hands over the
// frame if the page will show it. Frames the page would replace unseen
// are not drawn at all, and a frame with the pixels already on the page
// (a text screen that stands still) is only named, not sent again.
//
// After the program has ended, DOS waits at its prompt on the screen the
// program left, as in the window, until a key goes down in the page.
//
// The inspector's panels (web_inspector.h), while the page has them open,
// are handed over with the frames the page draws.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "control/intro.h"
#include "frontends/common/run_options.h"
#include "frontends/web/web_inspector.h"
#include "platform/frame_sink.h"
#include "platform/software_pc.h"

namespace unchained::frontends {

class WebFrontEnd final : public platform::FrameSink {
 public:
  WebFrontEnd(const std::vector<ScriptedKey>& keys, WebInspector& inspector) : keys_(keys), inspector_(inspector) {}

  // The machine and the program the frames come from, before the first.
  void machine_started(platform::SoftwarePc& machine, const Intro& intro);
  void on_display_frame(const platform::DisplayFrame& frame, platform::KeyboardLine& keyboard) override;

  // The program has ended with `exit_code` and DOS shows its prompt: the
  // page is told, and the run goes on until a key is pressed there, when
  // the next hand-over stops it (HostStop with that code).
  void program_ended(int exit_code);

 private:
  void hand_over(const platform::DisplayFrame& frame);

  const std::vector<ScriptedKey>& keys_;
  WebInspector& inspector_;
  platform::SoftwarePc* machine_ = nullptr;
  const Intro* intro_ = nullptr;
  std::size_t next_key_ = 0;
  std::optional<int> exit_code_;  // once the program has ended
  bool end_shown_ = false;        // a frame after the end is on the page
  std::array<std::uint8_t, 64> page_keys_{};
  platform::RgbImage image_;
  platform::RgbImage on_page_;  // the pixels the page shows, none before the first
  std::vector<std::uint32_t> rgba_;
};

}  // namespace unchained::frontends
