// Recording on a pool of threads: frames encoded out of order are handed
// on in order, a repeated frame is not encoded again, the frames in hand
// are bounded, the first failure ends the work and is told once, and a
// folder of PNGs so made holds the bytes the single-frame writer makes.

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "frontends/common/frame_pool.h"
#include "frontends/common/output_file.h"
#include "frontends/common/png_folder.h"
#include "frontends/common/png_writer.h"
#include "temp_folder.h"

namespace unchained::frontends {
namespace {

namespace fs = std::filesystem;
using test_support::contents;
using test_support::TempFolder;

// A frame that tells its number in every pixel; `size` pixels.
platform::RgbImage numbered_frame(std::uint32_t number, int width = 16, int height = 4) {
  // Two calls with the same number and size give equal images, which is what the pool must treat
  // as a repeat. The first pixel is enough to tell which frame an encoder was given.
  return platform::RgbImage{width, height,
                            std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, number)};
}

// What an encoder makes of a numbered frame.
std::string bytes_of(const platform::RgbImage& image) { return "frame " + std::to_string(image.pixels.front()); }

// The emitted frames, as the pool hands them on.
struct Emitted {
  std::mutex mutex;
  std::vector<std::uint64_t> numbers;
  std::vector<std::string> bytes;
  // The tests pass this through a lambda that captures it by reference, because the mutex makes
  // the struct impossible to copy. They read the vectors without the lock, but only after `finish`
  // or the pool's destructor has returned.
  void operator()(std::uint64_t number, const std::string& what) {
    const std::lock_guard lock(mutex);
    numbers.push_back(number);
    bytes.push_back(what);
  }
};

TEST(FramePoolTest, FramesEncodedOutOfOrderAreEmittedInOrderAndRepeatsAreNotEncodedAgain) {
  // Frame numbers as a run gives them (from 10 up), with runs of repeats.
  const std::vector<std::uint32_t> contents = {1, 2, 2, 2, 3, 4, 5, 5, 6, 7, 8, 9, 9, 10, 11, 12, 13, 14, 15, 16};
  for (const unsigned threads : {1u, 3u, 8u}) {
    Emitted emitted;
    std::atomic<int> encoded{0};
    {
      // The inner scope ends the pool before the results are read. Its callbacks hold references
      // to `emitted` and `encoded`, so both must be declared outside and outlive it.
      FramePool pool(
          threads, threads + 1,
          [&](const platform::RgbImage& image, std::string& bytes) {
            // The earlier a frame, the longer it takes: later ones overtake it.
            std::this_thread::sleep_for(std::chrono::microseconds(400 * (20 - image.pixels.front() % 20)));
            // The delay above falls from 7.6 ms for content 1 to 1.6 ms for content 16, so with
            // several threads a later frame is often ready first and has to wait its turn.
            bytes = bytes_of(image);
            ++encoded;
          },
          [&](std::uint64_t number, const std::string& bytes) { emitted(number, bytes); });
      for (std::size_t i = 0; i < contents.size(); ++i) pool.add(10 + i, numbered_frame(contents[i]));
      pool.finish();
    }
    // All 20 frames must come out, numbered 10 to 29. A repeat is emitted under its own number
    // with the bytes of the frame before it.
    std::vector<std::uint64_t> numbers;
    std::vector<std::string> bytes;
    for (std::size_t i = 0; i < contents.size(); ++i) {
      numbers.push_back(10 + i);
      bytes.push_back("frame " + std::to_string(contents[i]));
    }
    EXPECT_EQ(emitted.numbers, numbers) << threads << " threads";
    EXPECT_EQ(emitted.bytes, bytes) << threads << " threads";
    // The 20 frames hold 16 different contents. The other four are repeats that directly follow
    // their equals.
    EXPECT_EQ(encoded, 16) << threads << " threads: the repeats were encoded";
  }
}

TEST(FramePoolTest, AFrameOfAnotherSizeIsNoRepeat) {
  Emitted emitted;
  FramePool pool(
      2, 3, [](const platform::RgbImage& image, std::string& bytes) { bytes = std::to_string(image.width); },
      [&](std::uint64_t number, const std::string& bytes) { emitted(number, bytes); });
  pool.add(0, numbered_frame(7, 16, 4));
  // Both sizes have 64 pixels of value 7, so the pixel vectors are equal and only the dimensions
  // tell the frames apart. Taken for a repeat, this frame would be emitted as "16" instead of "8".
  pool.add(1, numbered_frame(7, 8, 8));  // as many pixels, all alike
  pool.add(2, numbered_frame(7, 8, 8));
  pool.finish();
  EXPECT_EQ(emitted.bytes, (std::vector<std::string>{"16", "8", "8"}));
}

// Emits block until let go.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  void wait() {
    std::unique_lock lock(mutex);
    // The predicate covers a gate opened before the wait began as well as spurious wake-ups. Since
    // `open` is never reset, later emits pass straight through.
    changed.wait(lock, [this] { return open; });
  }
  void let_go() {
    {
      const std::lock_guard lock(mutex);
      open = true;
    }
    changed.notify_all();
  }
};

TEST(FramePoolTest, NoMoreFramesAreTakenThanThereIsRoomFor) {
  constexpr std::size_t kRoom = 5;
  Gate gate;
  std::atomic<std::size_t> emitted{0};
  // Encoding is quick and emitting blocks, so a frame must count as in hand until its emit
  // returns. A pool that freed the room after encoding would take more than five.
  FramePool pool(
      3, kRoom, [](const platform::RgbImage& image, std::string& bytes) { bytes = bytes_of(image); },
      [&](std::uint64_t, const std::string&) {
        gate.wait();
        ++emitted;
      });
  std::atomic<std::size_t> taken{0};
  // `add` blocks once the room is used up, so the adding needs its own thread while this one
  // watches the counters and opens the gate.
  std::thread run([&] {
    for (std::uint32_t i = 0; i < 20; ++i) {
      pool.add(i, numbered_frame(i));
      ++taken;
    }
  });
  // The run gets as far as the room and no further while nothing is emitted.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (taken < kRoom && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
  // The pause gives a faulty pool time to accept a sixth frame. The deadline on the loop above
  // makes a pool that takes too few fail the check instead of hanging the test.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(taken, kRoom);
  EXPECT_EQ(emitted, 0u);
  // The gate has to open before the join, because the run is still blocked inside `add`.
  gate.let_go();
  run.join();
  // The join only shows that all 20 frames were added; `finish` waits until the last of them are
  // emitted.
  pool.finish();
  EXPECT_EQ(taken, 20u);
  EXPECT_EQ(emitted, 20u);
}

TEST(FramePoolTest, TheFirstFailureEndsTheWorkAndIsToldOnce) {
  struct Case {
    const char* name;
    // Contents start at 1 in this test, so 0 matches no frame and switches that kind of failure
    // off.
    std::uint32_t encode_fails, emit_fails;  // at the frame of this content; 0: never
  };
  for (const Case& c : {Case{"an emit", 0, 6}, Case{"an encode", 6, 0}}) {
    Emitted emitted;
    FramePool pool(
        4, 6,
        [&](const platform::RgbImage& image, std::string& bytes) {
          if (image.pixels.front() == c.encode_fails) throw OutputFailed("cannot encode frame 6");
          bytes = bytes_of(image);
        },
        [&](std::uint64_t number, const std::string& bytes) {
          if (bytes == "frame " + std::to_string(c.emit_fails)) throw OutputFailed("cannot write frame 6");
          emitted(number, bytes);
        });
    int told = 0;
    // The callbacks throw on behalf of frame 6, but the exception surfaces in whichever later
    // `add` notices it, or in `finish`. The loop therefore goes on after a catch, which also shows
    // that the remaining adds stay quiet.
    for (std::uint32_t i = 1; i <= 40; ++i) {
      try {
        pool.add(i, numbered_frame(i));
      } catch (const OutputFailed& failure) {
        EXPECT_NE(std::string(failure.what()).find("frame 6"), std::string::npos) << failure.what();
        ++told;
      }
    }
    try {
      pool.finish();
    } catch (const OutputFailed&) {
      ++told;
    }
    EXPECT_NO_THROW(pool.finish()) << c.name;
    EXPECT_EQ(told, 1) << c.name;
    // Frames 1 to 5 must still come out even if frame 6 fails to encode before they are done.
    // Frames after 6 may already be encoded but must not be emitted.
    EXPECT_EQ(emitted.numbers, (std::vector<std::uint64_t>{1, 2, 3, 4, 5})) << c.name << ": nothing after the failure";
  }
}

TEST(FramePoolTest, AFailureOfAnotherKindReachesTheAdderAsItWas) {
  FramePool pool(
      2, 3, [](const platform::RgbImage&, std::string&) { throw std::bad_alloc(); },
      [](std::uint64_t, const std::string&) {});
  pool.add(0, numbered_frame(1));
  // The exception must keep its type on the way from the encoding thread to the caller, not arrive
  // as `OutputFailed`.
  EXPECT_THROW(pool.finish(), std::bad_alloc);
}

TEST(FramePoolTest, ThePoolsThreadsTakeNoSignals) {
  // A stop signal must reach the thread that checks for it, not an encoder.
  std::atomic<bool> blocked{false};
  FramePool pool(
      1, 1,
      [&](const platform::RgbImage&, std::string&) {
        sigset_t mask;
        // With a null new set, `pthread_sigmask` ignores the first argument and only reads the
        // current mask, here that of the encoding thread.
        pthread_sigmask(SIG_SETMASK, nullptr, &mask);
        blocked = sigismember(&mask, SIGINT) && sigismember(&mask, SIGTERM) && sigismember(&mask, SIGHUP);
      },
      [](std::uint64_t, const std::string&) {});
  pool.add(0, numbered_frame(1));
  pool.finish();
  EXPECT_TRUE(blocked);
  // A thread inherits its creator's mask, so a pool may block signals while starting its threads,
  // but it must then restore the mask of the thread that built it.
  sigset_t mine;
  pthread_sigmask(SIG_SETMASK, nullptr, &mine);
  EXPECT_FALSE(sigismember(&mine, SIGINT)) << "the caller's mask was left changed";
}

TEST(FramePoolTest, FramesInHandAreEmittedBeforeThePoolGoes) {
  Emitted emitted;
  {
    FramePool pool(
        2, 4, [](const platform::RgbImage& image, std::string& bytes) { bytes = bytes_of(image); },
        [&](std::uint64_t number, const std::string& bytes) { emitted(number, bytes); });
    // There is no `finish` here: the destructor at the end of the scope has to emit all four
    // frames.
    for (std::uint32_t i = 0; i < 4; ++i) pool.add(i, numbered_frame(i));
  }
  EXPECT_EQ(emitted.numbers, (std::vector<std::uint64_t>{0, 1, 2, 3}));
}

// ---------------------------------------------------------------- a folder of PNGs

// Frames of the three sizes, each pixel different, some repeated.
std::vector<platform::RgbImage> varied_frames() {
  std::vector<platform::RgbImage> frames;
  for (std::uint32_t i = 0; i < 12; ++i) {
    const int width = i % 3 == 0 ? 720 : 320;
    const int height = i % 3 == 2 ? 400 : (width == 720 ? 400 : 200);
    platform::RgbImage frame{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    for (std::size_t p = 0; p < frame.pixels.size(); ++p)
      frame.pixels[p] = static_cast<std::uint32_t>(p * 2654435761u + i);
    // Indices 1, 5 and 9 are added twice in a row, which makes 15 frames out of 12 images.
    frames.push_back(frame);
    if (i % 4 == 1) frames.push_back(frame);
  }
  return frames;
}

TEST(PngFolderTest, EachFrameIsTheFileTheSingleFrameWriterMakes) {
  for (const bool square : {false, true}) {
    TempFolder folder;
    const std::vector<platform::RgbImage> frames = varied_frames();
    PngFolder pngs(folder.path().string(), square, 4);
    for (std::size_t i = 0; i < frames.size(); ++i) pngs.add(100 + i, frames[i]);
    pngs.finish();
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const PixelDensity density =
          square ? PixelDensity{1, 1} : density_for_four_by_three(frames[i].width, frames[i].height);
      // Comparing inside `EXPECT_TRUE` keeps the binary PNG data out of the failure message.
      EXPECT_TRUE(contents(pngs.path_of(100 + i)) == png_bytes(frames[i], density)) << pngs.path_of(100 + i);
    }
    EXPECT_EQ(pngs.path_of(100), (folder.path() / "frame-000100.png").string());
    // The count shows that repeats get files of their own and that no stray file is left in the
    // folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()),
              static_cast<std::ptrdiff_t>(frames.size()));
  }
}

TEST(PngFolderTest, AFrameThatCannotBeWrittenIsNamedAndNoneAfterItIsWritten) {
  TempFolder folder;
  const fs::path frames = folder.path() / "frames";
  fs::create_directories(frames);
  PngFolder pngs(frames.string(), false, 3);
  for (std::uint32_t i = 0; i < 3; ++i) pngs.add(i, numbered_frame(i, 320, 200));
  // Finishing first makes sure these three frames are written before the folder is removed. The
  // folder writer is used again below, so it must accept frames after a `finish`.
  pngs.finish();
  fs::remove_all(frames);
  try {
    for (std::uint32_t i = 3; i < 30; ++i) pngs.add(i, numbered_frame(i, 320, 200));
    pngs.finish();
    // Reached only if neither an `add` nor `finish` throws; either may be the one to report the
    // failure.
    ADD_FAILURE() << "frames written into a folder that has gone";
  } catch (const OutputFailed& failure) {
    EXPECT_EQ(std::string(failure.what()),
              "cannot write " + (frames / "frame-000003.png").string() + ": No such file or directory");
  }
  // The folder made again: no frame after the failure comes.
  fs::create_directories(frames);
  // These calls stand outside the `try`, so the failure already told must not be thrown again. The
  // frame is dropped although its folder exists once more.
  pngs.add(30, numbered_frame(30, 320, 200));
  pngs.finish();
  EXPECT_TRUE(fs::is_empty(frames));
}

}  // namespace
}  // namespace unchained::frontends
