#pragma once
// What every front-end does with a display frame, whatever presents it:
// scripted key bytes, PNG shots, frame recording, the timing log and the
// frame bound. The presenting itself (a window, pacing to the wall clock)
// is the subclass's.
//
// A front-end stops a run by throwing platform::HostStop from
// on_display_frame or present (the --frames bound, a closed window, the
// end of the tail after the program's end, a signal: see stop_signals.h); it unwinds the PC and the
// program to the caller of the machine, run_machine (machine_run.h),
// which catches it.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "frontends/common/exit_codes.h"
#include "frontends/common/frame_picture.h"
#include "frontends/common/png_folder.h"
#include "frontends/common/run_options.h"
#include "frontends/common/stop_signals.h"
#include "frontends/common/timing_log.h"
#include "frontends/common/video_recorder.h"
#include "platform/frame_sink.h"

namespace unchained::frontends {

class FrontEnd : public platform::FrameSink {
 public:
  explicit FrontEnd(const RunOptions& options);
  ~FrontEnd() override;

  void on_display_frame(const platform::DisplayFrame& frame, platform::KeyboardLine& keyboard) final;

  // Runs `machine` (the PC and the program, which hand their display frames
  // to this front-end) and returns its exit code. Here on the caller's
  // thread; the window runs it on a thread of its own.
  virtual int drive(const std::function<int()>& machine) { return machine(); }

  // The program has ended with `exit_code`, and DOS is back at its prompt
  // on the screen. True if this front-end goes on showing that screen (the
  // tail): the PC then waits at the prompt, handing frames over, until the
  // front-end stops it with the program's exit code. The --frames bound
  // counts the frames of the run only, never the tail's.
  bool program_ended(int exit_code);

  // After the run: ends the recording and puts it and the timing log in
  // place, naming on standard error whatever failed. False if anything
  // did, now or during the run.
  bool finish();

  // The machine and the program the frames come from, once both exist and
  // before the first frame (run_machine). A front-end that shows a picture
  // of the machine has it watched (SoftwarePc::set_watched) from here on.
  void machine_started(platform::SoftwarePc& machine, const Intro& intro);
  // Shots and PNG recordings (and the window) show `picture`'s pictures of
  // the frames in place of the display (--inspect).
  void show_picture(std::unique_ptr<FramePicture> picture) { picture_ = std::move(picture); }
  bool shows_picture() const { return picture_ != nullptr; }

  // Shots whose frame never came, for the closing message.
  std::vector<Shot> missed_shots() const;
  std::uint64_t frames_seen() const { return frames_seen_; }

 protected:
  virtual void present(const platform::DisplayFrame& frame, platform::KeyboardLine& keyboard) = 0;
  // How long the front-end goes on once the program has ended: a number of
  // frames (none: the run ends with the program), or until a key reaches
  // the PC from present().
  struct Tail {
    std::uint64_t frames = 0;
    bool until_key = false;
  };
  virtual Tail tail() const { return {}; }
  // The frames after the end that the outputs ask for: the whole tail
  // (--tail) when recording, else as many as the shots named in it need.
  std::uint64_t frames_wanted_after_end() const;
  // The exit code of a stop by the front-end: the program's once it has
  // ended, 0 before (the run was ended from outside).
  int stop_code() const { return program_exit_code_ ? *program_exit_code_ : kExitEnded; }
  // The frame's pixels, rendered at most once per frame.
  const platform::RgbImage& pixels(const platform::DisplayFrame& frame);
  // What the frame's outputs show: its pixels, or the picture of it,
  // composed at most once per frame (again after repicture()).
  const platform::RgbImage& output_pixels(const platform::DisplayFrame& frame);
  void repicture() { pictured_frame_ = ~std::uint64_t{0}; }
  FramePicture* picture() { return picture_.get(); }
  // The machine and the program, once machine_started has been called.
  const platform::SoftwarePc* machine() const { return machine_; }
  const Intro* intro() const { return intro_; }
  // The same pixels exchanged for `other`'s storage, for handing on.
  void swap_pixels(const platform::DisplayFrame& frame, platform::RgbImage& other);
  const RunOptions& options() const { return options_; }
  TimingLog* timing_log() { return timing_.get(); }
  // Called by present() at the moment the frame is handed over, once its
  // pacing wait is over.
  void handed_over(std::uint64_t frame) {
    if (timing_) timing_->handed(frame);
  }

 private:
  void write_outputs(const platform::DisplayFrame& frame);
  void record_frame(std::uint64_t n, const platform::RgbImage& image);
  void record_video(const platform::RgbImage& image);
  void stop_if_output_failed() const;
  void present_in_tail(const platform::DisplayFrame& frame, platform::KeyboardLine& keyboard);

  const RunOptions& options_;
  StopSignals stop_signals_;  // first: they stop the run from the first frame on
  std::size_t next_key_ = 0;
  std::set<std::size_t> shots_taken_;
  std::uint64_t frames_seen_ = 0;
  platform::RgbImage image_;
  std::uint64_t rendered_frame_ = ~std::uint64_t{0};
  std::unique_ptr<VideoRecorder> recorder_;
  std::unique_ptr<FramePicture> picture_;
  platform::RgbImage picture_image_;
  std::uint64_t pictured_frame_ = ~std::uint64_t{0};
  const platform::SoftwarePc* machine_ = nullptr;
  const Intro* intro_ = nullptr;
  std::unique_ptr<PngFolder> png_folder_;  // made with the first frame recorded
  std::unique_ptr<TimingLog> timing_;
  std::optional<int> program_exit_code_;  // once the program has ended
  Tail tail_;
  std::uint64_t tail_end_ = 0;  // the first frame after the tail
};

}  // namespace unchained::frontends
