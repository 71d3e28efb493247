#include "frontends/common/frame_pool.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <utility>

namespace unchained::frontends {

unsigned usable_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
    return static_cast<unsigned>(CPU_COUNT(&set));
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

// As ps and top show the pool's threads.
constexpr const char* kThreadName = "recording";

// Threads inherit the signal mask of the thread that makes them: every
// signal blocked while the pool's are made, the caller's mask put back after.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before_);
  }
  ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t before_;
};

}  // namespace

FramePool::FramePool(unsigned threads, std::size_t in_hand, Encode encode, Emit emit)
    : encode_(std::move(encode)), emit_(std::move(emit)), slots_(std::max<std::size_t>(in_hand, 1)) {
  const SignalsBlocked blocked;
  try {
    for (unsigned i = 0; i < std::max(threads, 1u); ++i) threads_.emplace_back([this] { encode_frames(); });
  } catch (...) {
    stop();  // the threads made so far
    throw;
  }
}

FramePool::~FramePool() {
  wait_until_emitted();
  stop();
}

void FramePool::stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

bool FramePool::repeats_last(const platform::RgbImage& image) const {
  if (!last_image_) return false;
  const platform::RgbImage& last = slots_[*last_image_].image;
  return last.width == image.width && last.height == image.height && last.pixels == image.pixels;
}

void FramePool::add(std::uint64_t number, const platform::RgbImage& image) {
  std::unique_lock lock(mutex_);
  room_.wait(lock, [this] { return added_ - emitted_ < slots_.size(); });
  rethrow_failure_once();
  if (failure_) return;
  // The slot is free (its last frame has been emitted) and no encoder takes
  // it up before added_ counts it: it is filled without the lock.
  const std::size_t index = added_ % slots_.size();
  lock.unlock();
  Slot& slot = slots_[index];
  slot.number = number;
  slot.repeat = repeats_last(image);
  if (!slot.repeat) {
    slot.image.width = image.width;
    slot.image.height = image.height;
    slot.image.pixels.assign(image.pixels.begin(), image.pixels.end());
    last_image_ = index;
  }
  lock.lock();
  ++added_;
  lock.unlock();
  work_.notify_one();
}

void FramePool::wait_until_emitted() {
  std::unique_lock lock(mutex_);
  room_.wait(lock, [this] { return emitted_ == added_; });
}

void FramePool::finish() {
  wait_until_emitted();
  const std::lock_guard lock(mutex_);
  rethrow_failure_once();
}

void FramePool::rethrow_failure_once() {
  if (!failure_ || failure_told_) return;
  failure_told_ = true;
  std::rethrow_exception(failure_);
}

void FramePool::encode_frames() {
  pthread_setname_np(pthread_self(), kThreadName);
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return claimed_ < added_ || stopping_; });
    if (claimed_ == added_) return;  // stopping, and nothing is left
    Slot& slot = slots_[claimed_++ % slots_.size()];
    // After a failure the frames in hand are only passed over.
    const bool encode = !slot.repeat && !failure_;
    lock.unlock();
    if (encode) {
      try {
        encode_(slot.image, slot.bytes);
      } catch (...) {
        slot.failure = std::current_exception();
      }
    }
    lock.lock();
    slot.encoded = true;
    emit_ready(lock);
  }
}

void FramePool::emit_ready(std::unique_lock<std::mutex>& lock) {
  if (emitting_) return;
  emitting_ = true;
  while (emitted_ < claimed_ && slots_[emitted_ % slots_.size()].encoded) {
    Slot& slot = slots_[emitted_ % slots_.size()];
    std::exception_ptr failure = std::move(slot.failure);
    const bool emit = !failure_ && !failure;
    lock.unlock();
    if (emit) {
      try {
        emit_(slot.number, slot.repeat ? last_bytes_ : slot.bytes);
        // Kept for the repeats that may follow; the slot gets the old
        // storage for its next frame.
        if (!slot.repeat) std::swap(slot.bytes, last_bytes_);
      } catch (...) {
        failure = std::current_exception();
      }
    }
    lock.lock();
    if (failure && !failure_) failure_ = failure;
    slot.encoded = false;
    slot.failure = nullptr;
    ++emitted_;
    room_.notify_all();
  }
  emitting_ = false;
}

}  // namespace unchained::frontends
