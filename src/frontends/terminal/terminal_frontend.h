#pragma once
// The terminal front-end: the show drawn on the process's controlling
// terminal in the colours it takes (terminal_colours.h), two pixels a cell
// with the upper half block, text frames as text wherever 80 columns fit;
// keys read from the same terminal and turned into scan code set 1. Where
// the terminal answers the kitty graphics protocol's query at the start,
// pictures go to it whole, at the frame's own resolution, scaled by the
// terminal (terminal_kitty.h). It keeps the display's 70.086 Hz in wall
// time whatever the terminal manages: a terminal that is slower is given
// the newest frame when it has shown the last one, and the frames in
// between are dropped, never queued.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontends/common/frontend.h"
#include "frontends/common/wall_clock_pacer.h"
#include "frontends/terminal/terminal_canvas.h"
#include "frontends/terminal/terminal_key_feed.h"
#include "frontends/terminal/terminal_keys.h"
#include "frontends/terminal/terminal_kitty.h"
#include "frontends/terminal/terminal_painter.h"
#include "frontends/terminal/terminal_session.h"

namespace unchained::frontends {

class TerminalFrontEnd final : public FrontEnd {
 public:
  explicit TerminalFrontEnd(const RunOptions& options);  // throws TerminalUnavailable
  ~TerminalFrontEnd() override;
  TerminalFrontEnd(const TerminalFrontEnd&) = delete;
  TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

 protected:
  void present(const platform::DisplayFrame& frame, platform::KeyboardLine& keyboard) override;

 private:
  using Clock = std::chrono::steady_clock;
  bool asks_for_pictures();
  void count_replies(const std::vector<KeyAction>& actions);
  void take_keys(const platform::DisplayFrame& frame, platform::KeyboardLine& keyboard);
  Clock::time_point due(platform::Tick tick);
  bool ready_for_frame(Clock::time_point now);
  void draw(const platform::DisplayFrame& frame);

  TerminalSession session_;
  std::optional<WallClockPacer> pacer_;
  // When the pacer's frames are due, to give the terminal the rest of a
  // frame while the pacer waits for the next; set as the pacer sets its own.
  std::optional<Clock::time_point> origin_;
  TerminalKeyDecoder decoder_;
  ScanCodeFeed feed_;
  TerminalCanvas canvas_;
  TerminalPainter painter_;
  // Pictures sent whole through the kitty graphics protocol, or half blocks.
  bool pictures_ = false;
  KittyPictures pictures_shown_;
  TerminalSize size_;
  CellGrid grid_;
  std::string input_;
  std::vector<KeyAction> actions_;
  std::vector<KeyAction> held_;  // keys typed while the terminal was asked about pictures
  std::vector<std::uint8_t> scan_codes_;
  std::string output_;
  std::string unsent_;  // what the terminal has not yet taken of the last frame
  // Frames whose status request the terminal has not answered yet; a
  // terminal that never answers is paced by its writes alone.
  int unanswered_ = 0;
  bool answers_ = true;
  std::optional<Clock::time_point> waiting_since_;
};

}  // namespace unchained::frontends
