#include "frontends/common/frontend.h"

#include <cstdio>
#include <string>
#include <utility>

#include "frontends/common/png_writer.h"

namespace unchained::frontends {

FrontEnd::FrontEnd(const RunOptions& options) : options_(options) {
  if (options.timing_log) timing_ = std::make_unique<TimingLog>(*options.timing_log);
}

FrontEnd::~FrontEnd() = default;

const platform::RgbImage& FrontEnd::pixels(const platform::DisplayFrame& frame) {
  if (rendered_frame_ != frame.number()) {
    frame.render(image_);
    rendered_frame_ = frame.number();
  }
  return image_;
}

void FrontEnd::swap_pixels(const platform::DisplayFrame& frame, platform::RgbImage& other) {
  pixels(frame);
  std::swap(image_, other);
  rendered_frame_ = ~std::uint64_t{0};
}

void FrontEnd::on_display_frame(const platform::DisplayFrame& frame, platform::KeyboardLine& keyboard) {
  const std::uint64_t n = frame.number();
  if (options_.frame_limit && n >= *options_.frame_limit) {
    std::fprintf(stderr, "unchained: stopped after %llu display frames: the program had not ended\n",
                 static_cast<unsigned long long>(*options_.frame_limit));
    throw platform::HostStop{kExitFrameLimit};  // caught where the machine was started (run.cpp)
  }
  frames_seen_ = n + 1;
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
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06llu.png", static_cast<unsigned long long>(n));
    const std::string path = *options_.record_dir + name;
    if (!write_png(path, pixels(frame))) std::fprintf(stderr, "unchained: cannot write %s\n", path.c_str());
  }
  if (options_.record_video) record_video(pixels(frame));
  present(frame, keyboard);
}

void FrontEnd::record_video(const platform::RgbImage& image) {
  if (recording_failed_) return;
  // Started with the first frame, so that a run that never shows one
  // (no window after all) leaves no empty file behind.
  if (!recorder_) {
    try {
      recorder_ = std::make_unique<VideoRecorder>(options_.ffmpeg, *options_.record_video);
    } catch (const RecordingFailed& error) {
      std::fprintf(stderr, "unchained: --record: %s\n", error.what());
      recording_failed_ = true;
      return;
    }
  }
  recorder_->add(image);
}

bool FrontEnd::finish() {
  bool complete = !recording_failed_;
  if (recorder_) {
    std::string fault;
    if (!recorder_->finish(fault)) {
      std::fprintf(stderr, "unchained: --record: %s; %s may be incomplete\n", fault.c_str(),
                   options_.record_video->c_str());
      complete = false;
    }
    recorder_.reset();
  }
  if (timing_ && !timing_->write()) {
    std::fprintf(stderr, "unchained: cannot write %s\n", options_.timing_log->c_str());
    complete = false;
  }
  return complete;
}

std::vector<Shot> FrontEnd::missed_shots() const {
  std::vector<Shot> missed;
  for (std::size_t i = 0; i < options_.shots.size(); ++i) {
    if (!shots_taken_.count(i)) missed.push_back(options_.shots[i]);
  }
  return missed;
}

}  // namespace unchained::frontends
