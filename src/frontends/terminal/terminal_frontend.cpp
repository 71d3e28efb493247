#include "frontends/terminal/terminal_frontend.h"

#include <csignal>

#include <cstdlib>

#include "frontends/terminal/terminal_fit.h"

namespace unchained::frontends {

namespace {

// Each frame ends with a device status request; the terminal answers it
// once it has read everything before it, so the answer says the frame is
// on its way to the screen. Two frames may be out at once, so a distant
// terminal is not left idle for a round trip per frame.
constexpr std::string_view kStatusRequest = "\x1b[5n";
constexpr int kFramesOut = 2;
// A terminal that has not answered for this long does not answer at all.
constexpr auto kAnswerTimeout = std::chrono::seconds(1);
// How long the end of a run waits for the last frames' answers.
constexpr auto kSettleTime = std::chrono::milliseconds(300);
// The primary device attributes request, which every terminal answers:
// sent after the graphics query, its answer says the other will not come.
constexpr std::string_view kAttributesRequest = "\x1b[c";
// How long the start waits for the answers, at most.
constexpr auto kProbeTime = std::chrono::milliseconds(150);

// tmux and screen pass no pictures on (not unwrapped), and take the
// graphics query's APC string for a title: they are not asked.
bool inside_multiplexer() { return std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr; }

TerminalKeyDecoder::Millis milliseconds(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

}  // namespace

TerminalFrontEnd::TerminalFrontEnd(const RunOptions& options) : FrontEnd(options), canvas_(colour_depth_here()) {
  switch (options.terminal_graphics) {
    case TerminalGraphics::automatic: pictures_ = !inside_multiplexer() && asks_for_pictures(); break;
    case TerminalGraphics::kitty: pictures_ = true; break;
    case TerminalGraphics::off: break;
  }
  if (pictures_) session_.shows_pictures();
  pacer_.emplace();
  size_ = session_.size();
  grid_ = CellGrid(size_.columns, size_.rows);
}

// Whether the terminal answers the kitty graphics query: it is asked, then
// asked for its device attributes, and waited for until that answer comes
// or kProbeTime has gone. Keys typed meanwhile wait for the first frame.
bool TerminalFrontEnd::asks_for_pictures() {
  const Clock::time_point deadline = Clock::now() + kProbeTime;
  // From the top left: a terminal that knows no APC string may print it,
  // and the first frame is drawn over it.
  std::string query = "\x1b[H";
  query += kKittyQuery;
  query += kAttributesRequest;
  std::string_view unsent = query;
  while (!unsent.empty()) {
    unsent.remove_prefix(session_.write_some(unsent));
    if (!unsent.empty() && !session_.wait_writable(deadline)) return false;
  }
  bool pictures = false;
  bool answered = false;
  while (!answered && session_.wait_readable(deadline)) {
    input_.clear();
    session_.read_input(input_);
    actions_.clear();
    decoder_.feed(input_, milliseconds(Clock::now()), actions_);
    for (const KeyAction& action : actions_) {
      if (action.kind == KeyAction::Kind::graphics_reply) {
        pictures = pictures || (action.modifiers & kGraphicsOk);
      } else if (action.kind == KeyAction::Kind::device_attributes) {
        answered = true;
      } else {
        held_.push_back(action);
      }
    }
  }
  return pictures;
}

TerminalFrontEnd::~TerminalFrontEnd() {
  // The last frame in full, and the answers to its requests taken in, so
  // that none comes once the shell has the terminal again.
  const Clock::time_point deadline = Clock::now() + kSettleTime;
  while (!unsent_.empty() && session_.wait_writable(deadline)) unsent_.erase(0, session_.write_some(unsent_));
  while (answers_ && unanswered_ > 0 && session_.wait_readable(deadline)) {
    input_.clear();
    session_.read_input(input_);
    actions_.clear();
    decoder_.feed(input_, milliseconds(Clock::now()), actions_);
    count_replies(actions_);
  }
}

void TerminalFrontEnd::count_replies(const std::vector<KeyAction>& actions) {
  for (const KeyAction& action : actions) {
    if (action.kind != KeyAction::Kind::status_reply) continue;
    if (!answers_) {
      answers_ = true;
      unanswered_ = 0;
    }
    if (unanswered_ > 0) --unanswered_;
  }
}

void TerminalFrontEnd::present(const platform::DisplayFrame& frame, platform::KeyboardLine& keyboard) {
  if (session_.take_resumed()) {
    // Stopped and continued: the wall clock went on without the show, which
    // takes up again from here; the screen was the shell's meanwhile, and
    // so were the releases of any keys held.
    pacer_.emplace();
    origin_.reset();
    painter_.forget();
    pictures_shown_.forget();
    unsent_.clear();
    unanswered_ = 0;
    scan_codes_.clear();
    feed_.release_all(scan_codes_);
    for (const std::uint8_t byte : scan_codes_) keyboard.send(byte);
  }
  // A terminal that cannot take a frame at once takes the rest as it can
  // until the next is due; it is not left idle between frames.
  const Clock::time_point next = due(frame.time());
  while (!unsent_.empty() && session_.wait_writable(next)) unsent_.erase(0, session_.write_some(unsent_));
  pacer_->wait_until(frame.time());
  handed_over(frame.number());
  take_keys(frame, keyboard);
  // Its terminal gone, a run ends as a hang-up ends it (exit 129), whether
  // or not SIGHUP came (nohup ignores it): nobody is there to watch.
  if (session_.lost()) throw platform::HostStop{exit_code_after_signal(SIGHUP)};
  if (ready_for_frame(Clock::now())) draw(frame);
}

TerminalFrontEnd::Clock::time_point TerminalFrontEnd::due(platform::Tick tick) {
  const auto since_zero = std::chrono::duration_cast<Clock::duration>(
      std::chrono::nanoseconds(static_cast<long long>(static_cast<long double>(tick) * 1e9L / platform::kDotClockHz)));
  if (!origin_) origin_ = Clock::now() - since_zero;
  return *origin_ + since_zero;
}

void TerminalFrontEnd::take_keys(const platform::DisplayFrame& frame, platform::KeyboardLine& keyboard) {
  input_.clear();
  session_.read_input(input_);
  const auto now = milliseconds(Clock::now());
  actions_.clear();
  actions_.swap(held_);
  decoder_.feed(input_, now, actions_);
  decoder_.expire(now, actions_);
  count_replies(actions_);
  scan_codes_.clear();
  for (const KeyAction& action : actions_) {
    switch (action.kind) {
      case KeyAction::Kind::interrupt: session_.interrupt(); break;
      case KeyAction::Kind::suspend: session_.suspend(); break;
      case KeyAction::Kind::status_reply:
      case KeyAction::Kind::protocol:
      case KeyAction::Kind::device_attributes:
      case KeyAction::Kind::graphics_reply: break;
      default: feed_.apply(action, frame.time(), scan_codes_); break;
    }
  }
  feed_.release_due(frame.time(), scan_codes_);
  for (const std::uint8_t byte : scan_codes_) keyboard.send(byte);
}

bool TerminalFrontEnd::ready_for_frame(Clock::time_point now) {
  // The last frame first: only once the terminal has taken all of it is
  // there a next.
  if (!unsent_.empty()) {
    unsent_.erase(0, session_.write_some(unsent_));
    if (!unsent_.empty()) return false;
  }
  if (!answers_ || unanswered_ < kFramesOut) {
    waiting_since_.reset();
    return true;
  }
  if (!waiting_since_) waiting_since_ = now;
  if (now - *waiting_since_ < kAnswerTimeout) return false;
  answers_ = false;
  waiting_since_.reset();
  return true;
}

void TerminalFrontEnd::draw(const platform::DisplayFrame& frame) {
  if (session_.take_resized()) {
    const TerminalSize size = session_.size();
    if (size != size_) {
      size_ = size;
      grid_ = CellGrid(size_.columns, size_.rows);
    }
    // Terminals redraw a resized screen each their own way.
    painter_.forget();
    pictures_shown_.forget();
  }
  const bool text = canvas_.draw(
      frame, [&]() -> const platform::RgbImage& { return pixels(frame); }, grid_, !pictures_);
  output_.clear();
  if (pictures_ && !text) {
    // The cells under the picture black, then the picture over them.
    painter_.paint(grid_, output_);
    const std::size_t cells = output_.size();
    pictures_shown_.show(pixels(frame),
                         fit_picture_cells(size_.columns, size_.rows, size_.cell_width, size_.cell_height), output_);
    if (output_.size() != cells) painter_.cursor_moved();
  } else {
    pictures_shown_.hide(output_);
    painter_.paint(grid_, output_);
  }
  if (output_.empty()) return;
  output_ += kStatusRequest;
  ++unanswered_;
  // One write a frame; what the terminal does not take now goes first next time.
  const std::size_t written = session_.write_some(output_);
  unsent_.assign(output_, written);
}

}  // namespace unchained::frontends
