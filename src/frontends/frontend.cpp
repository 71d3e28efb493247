/*
 * Runs the steps due on a display frame before the subclass presents it: the frame bound, scripted
 * key bytes, PNG shots and recording. Shots and recording share one rendered image through
 * pixels(), so a frame that needs neither is not rendered here. missed_shots() compares the shots
 * asked for with those reached.
 */
#include "frontends/frontend.h"

#include <cstdio>
#include <string>

#include "frontends/png_writer.h"

namespace unchained::frontends {

FrontEnd::FrontEnd(const RunOptions& options) : options_(options) {}

const platform::RgbImage& FrontEnd::pixels(const platform::DisplayFrame& frame) {
  // The number held starts at the largest 64-bit value, so frame 0 does not pass for one already
  // rendered.
  if (rendered_frame_ != frame.number()) {
    frame.render(image_);
    rendered_frame_ = frame.number();
  }
  return image_;
}

void FrontEnd::on_display_frame(const platform::DisplayFrame& frame, platform::KeyboardLine& keyboard) {
  const std::uint64_t n = frame.number();
  // With a limit of 3, frames 0, 1 and 2 go through; frame 3 throws before it is counted, saved or
  // presented.
  if (options_.frame_limit && n >= *options_.frame_limit) {
    std::fprintf(stderr, "unchained: stopped after %llu display frames: the program had not ended\n",
                 static_cast<unsigned long long>(*options_.frame_limit));
    throw platform::HostStop{kExitFrameLimit};
  }
  frames_seen_ = n + 1;
  // Keys are taken in list order. One whose frame has already gone by is stepped over unsent, so
  // that it cannot hold up those behind it.
  while (next_key_ < options_.keys.size() && options_.keys[next_key_].frame <= n) {
    if (options_.keys[next_key_].frame == n) keyboard.send(options_.keys[next_key_].byte);
    ++next_key_;
  }
  for (std::size_t i = 0; i < options_.shots.size(); ++i) {
    if (options_.shots[i].frame != n) continue;
    if (!write_png(options_.shots[i].path, pixels(frame))) {
      std::fprintf(stderr, "unchained: cannot write %s\n", options_.shots[i].path.c_str());
    }
    shots_taken_.insert(i);
  }
  if (options_.record_dir) {
    // The longest 64-bit number has 20 digits: with "/frame-", ".png" and the end mark it fills
    // the 32 bytes exactly.
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06llu.png", static_cast<unsigned long long>(n));
    const std::string path = *options_.record_dir + name;
    if (!write_png(path, pixels(frame))) std::fprintf(stderr, "unchained: cannot write %s\n", path.c_str());
  }
  present(frame, keyboard);
}

std::vector<Shot> FrontEnd::missed_shots() const {
  std::vector<Shot> missed;
  for (std::size_t i = 0; i < options_.shots.size(); ++i) {
    if (!shots_taken_.count(i)) missed.push_back(options_.shots[i]);
  }
  return missed;
}

}  // namespace unchained::frontends
