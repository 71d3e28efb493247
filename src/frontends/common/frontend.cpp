#include "frontends/common/frontend.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "frontends/common/output_file.h"
#include "frontends/common/png_writer.h"
#include "platform/scan_codes.h"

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

const platform::RgbImage& FrontEnd::output_pixels(const platform::DisplayFrame& frame) {
  if (!picture_ || !machine_) return pixels(frame);
  if (pictured_frame_ != frame.number()) {
    picture_->capture(frame, pixels(frame), *machine_, *intro_);
    picture_->compose(picture_image_);
    pictured_frame_ = frame.number();
  }
  return picture_image_;
}

void FrontEnd::machine_started(platform::SoftwarePc& machine, const Intro& intro) {
  machine_ = &machine;
  intro_ = &intro;
  if (picture_) machine.set_watched(true);
}

void FrontEnd::swap_pixels(const platform::DisplayFrame& frame, platform::RgbImage& other) {
  pixels(frame);
  std::swap(image_, other);
  rendered_frame_ = ~std::uint64_t{0};
}

void FrontEnd::on_display_frame(const platform::DisplayFrame& frame, platform::KeyboardLine& keyboard) {
  const std::uint64_t n = frame.number();
  // A signal stops the run here, at a retrace, as the frame bound does.
  if (const int signal = stop_signals_.received()) throw platform::HostStop{exit_code_after_signal(signal)};
  if (!program_exit_code_ && options_.frame_limit && n >= *options_.frame_limit) {
    std::fprintf(stderr, "unchained: stopped after %llu display frames: the program had not ended\n",
                 static_cast<unsigned long long>(*options_.frame_limit));
    throw platform::HostStop{kExitFrameLimit};  // caught where the machine was started (run.cpp)
  }
  stop_if_output_failed();
  frames_seen_ = n + 1;
  while (next_key_ < options_.keys.size() && options_.keys[next_key_].frame <= n) {
    if (options_.keys[next_key_].frame == n) keyboard.send(options_.keys[next_key_].byte);
    ++next_key_;
  }
  write_outputs(frame);
  if (program_exit_code_) {
    present_in_tail(frame, keyboard);
  } else {
    present(frame, keyboard);
  }
}

namespace {

// The key bytes present() sends, passed on, watching for a key pressed.
class KeyPressWatch final : public platform::KeyboardLine {
 public:
  explicit KeyPressWatch(platform::KeyboardLine& line) : line_(line) {}
  void send(std::uint8_t byte) override {
    line_.send(byte);
    if (byte < platform::kBreakBit) pressed_ = true;  // a make code, repeats among them
  }
  bool pressed() const { return pressed_; }

 private:
  platform::KeyboardLine& line_;
  bool pressed_ = false;
};

}  // namespace

// The tail ends after its last frame has been presented, or at a key: the
// stop unwinds the PC from its wait at the prompt (run.cpp).
void FrontEnd::present_in_tail(const platform::DisplayFrame& frame, platform::KeyboardLine& keyboard) {
  KeyPressWatch watch(keyboard);
  present(frame, watch);
  if ((tail_.until_key && watch.pressed()) || frame.number() + 1 >= tail_end_) {
    throw platform::HostStop{*program_exit_code_};
  }
}

bool FrontEnd::program_ended(int exit_code) {
  program_exit_code_ = exit_code;
  tail_ = tail();
  if (tail_.until_key) {
    tail_end_ = ~std::uint64_t{0};
    return true;
  }
  tail_end_ = frames_seen_ + tail_.frames;
  return tail_.frames > 0;
}

std::uint64_t FrontEnd::frames_wanted_after_end() const {
  if (options_.exit_at_end) return 0;
  if (options_.record_dir || options_.record_video) return options_.tail_frames;
  std::uint64_t wanted = 0;
  for (std::size_t i = 0; i < options_.shots.size(); ++i) {
    const std::uint64_t frame = options_.shots[i].frame;
    if (shots_taken_.count(i) || frame < frames_seen_ || frame - frames_seen_ >= options_.tail_frames) continue;
    wanted = std::max(wanted, frame - frames_seen_ + 1);
  }
  return wanted;
}

// The frame's shots and recording. A write that fails stops the run: its
// line names the file and the reason, and the exit code says 4.
void FrontEnd::write_outputs(const platform::DisplayFrame& frame) {
  try {
    for (std::size_t i = 0; i < options_.shots.size(); ++i) {
      if (options_.shots[i].frame != frame.number()) continue;
      shots_taken_.insert(i);
      const platform::RgbImage& image = output_pixels(frame);
      write_png(options_.shots[i].path, image, pixel_density(image, picture_ != nullptr));
    }
    if (options_.record_dir) record_frame(frame.number(), output_pixels(frame));
    if (options_.record_video) record_video(pixels(frame));
  } catch (const OutputFailed& failure) {
    std::fprintf(stderr, "unchained: %s\n", failure.what());
    throw platform::HostStop{kExitOutputFailed};
  }
}

void FrontEnd::record_frame(std::uint64_t n, const platform::RgbImage& image) {
  // Made with the first frame, as the video is begun.
  if (!png_folder_) {
    make_output_folder(*options_.record_dir);
    png_folder_ = std::make_unique<PngFolder>(*options_.record_dir, picture_ != nullptr);
  }
  png_folder_->add(n, image);
}

void FrontEnd::record_video(const platform::RgbImage& image) {
  // Started with the first frame, so that a run that never shows one
  // (no window after all) leaves no empty file behind.
  if (!recorder_) {
    recorder_ = std::make_unique<VideoRecorder>(options_.ffmpeg, *options_.record_video, options_.record_size);
  }
  try {
    recorder_->add(image);
  } catch (const OutputFailed&) {
    recorder_.reset();  // ffmpeg has ended; its unfinished file goes
    throw;
  }
}

void FrontEnd::stop_if_output_failed() const {
  if (timing_ && timing_->failure()) {
    std::fprintf(stderr, "unchained: %s\n", timing_->failure()->c_str());
    throw platform::HostStop{kExitOutputFailed};
  }
}

bool FrontEnd::finish() {
  bool complete = true;
  const auto finish_one = [&complete](auto&& step) {
    try {
      step();
    } catch (const OutputFailed& failure) {
      std::fprintf(stderr, "unchained: %s\n", failure.what());
      complete = false;
    }
  };
  if (png_folder_) finish_one([this] { png_folder_->finish(); });
  png_folder_.reset();
  if (recorder_) finish_one([this] { recorder_->finish(); });
  recorder_.reset();
  if (timing_ && timing_->failure()) {
    complete = false;  // named when it failed
  } else if (timing_) {
    finish_one([this] { timing_->finish(); });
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
