#pragma once
// Recorded frames encoded on a pool of threads and handed on in the order
// they came. Each frame is encoded (as a PNG file's bytes, as a video
// picture) by whichever thread is free; the results are emitted (written to
// their file, sent to ffmpeg) one at a time and in frame order, by the
// thread that finds the next one ready. A frame equal to the one before it
// is not encoded again: it is emitted with that one's bytes.
//
// At most a fixed number of frames is in hand, taken and not yet emitted:
// add() waits for room, so a run that makes frames faster than the pool
// encodes them goes at the pool's pace instead of buffering without bound.
//
// The first encode or emit that throws ends the work: no frame after it is
// emitted, frames added later are dropped, and add() or finish() rethrows
// that exception, once.
//
// The pool's threads take no signals: a signal meant to stop the run goes
// to the threads it went to before (stop_signals.h). They are named
// "recording".

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/vga/rgb_image.h"

namespace unchained::frontends {

// The processors this process may run on (its affinity, as taskset sets
// it), 1 at least.
unsigned usable_cores();

class FramePool {
 public:
  // On a pool thread: the frame's bytes into `bytes` (whose old contents
  // and storage are those of an earlier frame).
  using Encode = std::function<void(const platform::RgbImage& image, std::string& bytes)>;
  // In frame order, one at a time: the bytes of the frame added as `number`.
  using Emit = std::function<void(std::uint64_t number, const std::string& bytes)>;

  // `threads` encoders and room for `in_hand` frames (1 at least of each;
  // a few more frames than threads keeps every thread busy while one emits).
  FramePool(unsigned threads, std::size_t in_hand, Encode encode, Emit emit);
  // The frames in hand are emitted first; a failure then is not told.
  ~FramePool();
  FramePool(const FramePool&) = delete;
  FramePool& operator=(const FramePool&) = delete;

  // Takes a copy of the frame; waits while the pool has no room.
  void add(std::uint64_t number, const platform::RgbImage& image);
  // Waits until every frame taken has been emitted.
  void finish();

 private:
  struct Slot {
    std::uint64_t number = 0;
    platform::RgbImage image;  // written only for a frame that is no repeat
    bool repeat = false;       // equal to the frame before: not encoded
    bool encoded = false;      // ready to be emitted
    std::exception_ptr failure;
    std::string bytes;
  };

  void encode_frames();
  // With the lock held: emits the frames that are ready, in order, unless
  // another thread is already doing so (it then emits them itself).
  void emit_ready(std::unique_lock<std::mutex>& lock);
  bool repeats_last(const platform::RgbImage& image) const;
  void rethrow_failure_once();
  void wait_until_emitted();
  void stop();  // the threads end once the frames added are taken up

  Encode encode_;
  Emit emit_;
  std::vector<Slot> slots_;  // frame s (counted from 0 as added) in slots_[s % size]
  std::mutex mutex_;
  std::condition_variable work_;  // a frame added, or the end
  std::condition_variable room_;  // a frame emitted
  std::uint64_t added_ = 0;
  std::uint64_t claimed_ = 0;  // frames an encoder has taken up
  std::uint64_t emitted_ = 0;  // or passed over after a failure
  bool emitting_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;
  bool failure_told_ = false;
  // The adder's: the slot whose image is the last frame added that was no
  // repeat. Every frame after it was a repeat and wrote no image, so the
  // slot still holds it, even once it is the slot of a newer frame.
  std::optional<std::size_t> last_image_;
  std::string last_bytes_;  // the emitter's: the bytes a repeat is emitted with
  std::vector<std::thread> threads_;
};

}  // namespace unchained::frontends
