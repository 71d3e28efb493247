#include "frontends/web/web_frontend.h"

#include <span>
#include <utility>

#include "frontends/web/canvas_pixels.h"
#include "frontends/web/page_link.h"
#include "platform/scan_codes.h"

namespace unchained::frontends {

namespace {

double seconds(platform::Tick tick) { return static_cast<double>(tick) / static_cast<double>(platform::kDotClockHz); }

}  // namespace

void WebFrontEnd::machine_started(platform::SoftwarePc& machine, const Intro& intro) {
  machine_ = &machine;
  intro_ = &intro;
  inspector_.run_started(machine);
}

void WebFrontEnd::on_display_frame(const platform::DisplayFrame& frame, platform::KeyboardLine& keyboard) {
  const std::uint64_t n = frame.number();
  while (!exit_code_ && next_key_ < keys_.size() && keys_[next_key_].frame <= n) {
    if (keys_[next_key_].frame == n) keyboard.send(keys_[next_key_].byte);
    ++next_key_;
  }
  page::wait_until(seconds(frame.time()));
  const std::size_t taken = page::take_keys(n, page_keys_);
  bool pressed = false;
  for (const std::uint8_t byte : std::span(page_keys_).first(taken)) {
    keyboard.send(byte);
    pressed = pressed || byte < platform::kBreakBit;
  }
  // The panels opened or closed meanwhile.
  if (machine_) inspector_.follow(*machine_, n);
  // The first frame after the end is shown whatever comes after it: it is
  // the screen the run ends on, and the first to show the display start the
  // program set last (only a retrace latches it).
  if ((exit_code_ && !end_shown_) || page::wants_frame(n, seconds(platform::retrace_start(n + 1)))) {
    hand_over(frame);
    end_shown_ = exit_code_.has_value();
  }
  if (exit_code_ && end_shown_ && pressed) throw platform::HostStop{*exit_code_};
}

void WebFrontEnd::program_ended(int exit_code) {
  exit_code_ = exit_code;
  page::program_ended(exit_code);
}

void WebFrontEnd::hand_over(const platform::DisplayFrame& frame) {
  frame.render(image_);
  if (machine_) inspector_.hand_over(frame, image_, *machine_, *intro_);
  if (image_.width == on_page_.width && image_.height == on_page_.height && image_.pixels == on_page_.pixels) {
    page::show_unchanged(frame.number());
    return;
  }
  to_canvas_pixels(image_, rgba_);
  page::show(rgba_.data(), image_.width, image_.height, frame.number());
  std::swap(image_, on_page_);
}

}  // namespace unchained::frontends
