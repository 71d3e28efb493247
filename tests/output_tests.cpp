// Outputs whole or not at all: the temporary beside each file and its
// rename, the checks before a run that make the same temporary, PNG errors
// from libpng, the timing log as it streams, and the recording process
// kept out of the program's process group and hang-ups.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "frontends/common/output_file.h"
#include "frontends/common/png_writer.h"
#include "frontends/common/timing_log.h"
#include "frontends/common/video_recorder.h"
#include "temp_folder.h"

namespace unchained::frontends {
namespace {

namespace fs = std::filesystem;
using test_support::contents;
using test_support::TempFolder;

// The cast comes before the multiplication, so the pixel count is worked out in size_t. A size of
// 0 by 0 gives an image with no pixels, which the PNG test relies on.
platform::RgbImage grey_image(int width, int height) {
  return platform::RgbImage{width, height,
                            std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 0x808080)};
}

// ---------------------------------------------------------------- the temporary

TEST(OutputFileTest, AReaderSeesTheOldFileOrTheNewOneWholeNeverPartOfEither) {
  TempFolder folder;
  const std::string path = folder / "log.csv";
  std::ofstream(path) << "old";
  {
    OutputFile file(path);
    EXPECT_EQ(fs::path(file.temporary()).parent_path(), folder.path()) << "the rename must stay in one folder";
    file.write("new ");
    file.write("and whole");
    EXPECT_EQ(contents(path), "old") << "nothing shows before the commit";
    // The two names are the old file and the temporary beside it.
    EXPECT_EQ(folder.names().size(), 2u);
    file.commit();
  }
  EXPECT_EQ(contents(path), "new and whole");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"log.csv"});
}

TEST(OutputFileTest, AFileNeverCommittedLeavesNothingAndTheOldFileAsItWas) {
  TempFolder folder;
  const std::string path = folder / "shot.png";
  std::ofstream(path) << "kept";
  {
    // Leaving this scope without a commit is what gives the output up: the destructor has to
    // remove the temporary.
    OutputFile file(path);
    file.write("half a picture");
  }
  EXPECT_EQ(contents(path), "kept");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"shot.png"});
}

TEST(OutputFileTest, OnlyARegularFileIsReplaced) {
  TempFolder folder;
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  fs::create_directory(folder.path() / "sub");
  for (const std::string& path : {folder / "pipe", folder / "sub", std::string("/dev/null")}) {
    // The refusal must come from the constructor, before anything is written: a rename onto a pipe
    // or a device would put a regular file in its place.
    EXPECT_THROW(OutputFile file(path), OutputFailed) << path;
  }
  EXPECT_TRUE(fs::is_fifo(folder.path() / "pipe"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  // Exactly the two entries made above, so a refused path leaves no temporary behind either.
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"pipe", "sub"}));
}

TEST(OutputFileTest, ALinkIsWrittenThroughToItsFile) {
  TempFolder folder;
  fs::create_directory(folder.path() / "real");
  const std::string target = folder / "real/shot.png";
  std::ofstream(target) << "old";
  fs::create_symlink(target, folder.path() / "link.png");
  // A rename onto the link's own name would replace the link with a regular file and leave the
  // target old, so the path has to be followed to its target first.
  OutputFile file(folder / "link.png");
  file.write("new");
  file.commit();
  EXPECT_TRUE(fs::is_symlink(folder.path() / "link.png"));
  EXPECT_EQ(contents(target), "new");
}

TEST(OutputFileTest, ACommitAsNewNeverReplacesAFileMadeMeanwhile) {
  TempFolder folder;
  OutputFile file(folder / "unchained-0001.png");
  file.write("mine");
  // The name is taken only after the output was opened, so a check made at opening could not have
  // seen it. The commit itself has to notice.
  std::ofstream(folder / "unchained-0001.png") << "someone else's";
  // A name already taken is reported by false, not by an exception, and the output stays usable:
  // the next call commits the same bytes under another name.
  EXPECT_FALSE(file.commit_as_new(folder / "unchained-0001.png"));
  EXPECT_TRUE(file.commit_as_new(folder / "unchained-0002.png"));
  EXPECT_EQ(contents(folder / "unchained-0001.png"), "someone else's");
  EXPECT_EQ(contents(folder / "unchained-0002.png"), "mine");
  EXPECT_EQ(folder.names().size(), 2u);
}

// ---------------------------------------------------------------- checks before the run

TEST(OutputChecksTest, APathIsRefusedForWhatTheRealWriteWouldMeetAndTheCheckLeavesNothing) {
  TempFolder folder;
  fs::create_directory(folder.path() / "sub");
  struct Case {
    std::string path;
    const char* fault;  // in the line; nullptr: writable
  };
  // The name of 300 characters exceeds the 255 bytes that common Linux file systems allow for one
  // name.
  const std::vector<Case> cases = {
      {folder / "new.png", nullptr},
      {folder / "sub", "is a folder"},
      {"/dev/null", "is not a regular file"},
      {folder / "no/such/folder/a.png", "No such file or directory"},
      {folder / std::string(300, 'x'), "too long"},
      {"", "no file named"},
      // As root too: the kernel's folder takes no new file, whatever access() says.
      {"/proc/x.png", "cannot write /proc/x.png"},
  };
  for (const Case& c : cases) {
    const auto fault = output_file_fault(c.path);
    if (!c.fault) {
      EXPECT_FALSE(fault) << c.path << ": " << *fault;
    } else {
      // Has to end the test on failure, because the next line dereferences the optional.
      ASSERT_TRUE(fault) << c.path << " was not refused";
      EXPECT_NE(fault->find(c.fault), std::string::npos) << *fault;
    }
  }
  // The path new.png was found writable, yet neither it nor the temporary used to try it may
  // remain.
  EXPECT_EQ(folder.names(), std::vector<std::string>{"sub"});
  EXPECT_TRUE(fs::is_empty(folder.path() / "sub"));
}

TEST(OutputChecksTest, AFrameFolderMustBeOneOrOneThatCanBeMade) {
  TempFolder folder;
  std::ofstream(folder / "file") << "x";
  fs::create_directory(folder.path() / "frames");
  fs::create_symlink(folder / "nowhere", folder.path() / "dangling");
  struct Case {
    std::string path;
    const char* fault;
  };
  // Only the last part of a path may be missing: new/ can be made, with its closing slash ignored,
  // but new/and/deeper fails because its parent does not exist.
  const std::vector<Case> cases = {
      {folder / "frames", nullptr},
      {folder / "new/and/deeper", "No such file or directory"},
      {folder / "new/", nullptr},
      {folder / "file", "exists and is not a folder"},
      {folder / "file/sub", "cannot make the folder"},
      {folder / "dangling", "broken symbolic link"},
      {"/proc/newdir", "cannot make the folder /proc/newdir"},
      {"", "no folder named"},
  };
  for (const Case& c : cases) {
    const auto fault = output_folder_fault(c.path);
    if (!c.fault) {
      EXPECT_FALSE(fault) << c.path << ": " << *fault;
    } else {
      ASSERT_TRUE(fault) << c.path << " was not refused";
      EXPECT_NE(fault->find(c.fault), std::string::npos) << *fault;
    }
  }
  // No folder named new is listed: the check accepts the path without leaving the folder made.
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"dangling", "file", "frames"}));
  EXPECT_TRUE(fs::is_empty(folder.path() / "frames"));
  // The call that really makes the folder must fail on a path that the check refuses.
  EXPECT_THROW(make_output_folder(folder / "file/sub"), OutputFailed);
}

// ---------------------------------------------------------------- PNG

TEST(PngOutputTest, AnImageLibpngRefusesIsReportedWithNothingWrittenOrLeaked) {
  // libpng refuses a picture of no pixels from inside png_write_info, by
  // its longjmp; under the sanitizers a skipped destructor is a leak.
  TempFolder folder;
  EXPECT_THROW(write_png(folder / "empty.png", grey_image(0, 0)), OutputFailed);
  EXPECT_TRUE(folder.names().empty());
  write_png(folder / "grey.png", grey_image(320, 200));
  // The file must hold the same bytes as the encoding made in memory.
  EXPECT_EQ(contents(folder / "grey.png"), png_bytes(grey_image(320, 200)));
  EXPECT_EQ(folder.names(), std::vector<std::string>{"grey.png"});
}

// ---------------------------------------------------------------- timing log

TEST(TimingLogTest, TheLogGoesOutAsTheRunGoesAndIsInPlaceWholeAtTheEnd) {
  TempFolder folder;
  const std::string path = folder / "t.csv";
  TimingLog log(path);
  constexpr std::uint64_t kFrames = 4000;
  // The two kinds of event come from two threads at once, so the log has to take concurrent calls
  // without losing or mixing lines.
  std::thread window([&] {
    for (std::uint64_t f = 0; f < kFrames; ++f) log.presented(f);
  });
  for (std::uint64_t f = 0; f < kFrames; ++f) log.handed(f);
  // Both threads must be done before the log is finished, or late lines would race with its
  // closing.
  window.join();
  EXPECT_FALSE(fs::exists(path));
  // The final name does not exist yet, so the bytes counted here are those of the temporary,
  // already on disk while the log is still open.
  std::uintmax_t streamed = 0;
  for (const auto& entry : fs::directory_iterator(folder.path())) streamed += entry.file_size();
  EXPECT_GT(streamed, 64u * 1024) << "held back to the end";
  log.finish();
  ASSERT_FALSE(log.failure());
  std::istringstream lines(contents(path));
  std::uint64_t handed = 0;
  std::uint64_t presented = 0;
  for (std::string line; std::getline(lines, line);) {
    // A search from position 0 backwards matches only at the start of the line, so lines of other
    // kinds are passed over. A line torn by the other thread would show as a wrong count.
    if (line.rfind("handed,", 0) == 0) ++handed;
    if (line.rfind("presented,", 0) == 0) ++presented;
  }
  EXPECT_EQ(handed, kFrames);
  EXPECT_EQ(presented, kFrames);
  EXPECT_EQ(folder.names(), std::vector<std::string>{"t.csv"});
}

// ---------------------------------------------------------------- the recording process

// A stand-in for ffmpeg that writes where it runs: its process group and
// its blocked signals, to the file its last argument names. In Perl: a
// shell would unblock every signal as it starts.
fs::path telling_stand_in(const fs::path& folder) {
  const fs::path script = folder / "ffmpeg";
  // The script reads its whole input before it answers, so the recorder does not write into a
  // closed pipe. It strips a leading file: from its last argument to get a plain path. The stream
  // is a temporary and closes at the end of the statement, as Linux refuses to run a file still
  // open for writing.
  std::ofstream(script) << "#!/usr/bin/perl\n"
                           "my $frames = do { local $/; <STDIN> }; (my $out = $ARGV[-1]) =~ s/^file://;\n"
                           "open(my $status, '<', '/proc/self/status'); my ($blocked) = map { /^SigBlk:\\s*(\\S+)/ ? "
                           "$1 : () } <$status>;\n"
                           "open(my $to, '>', $out); print $to getpgrp(), ' ', $blocked, \"\\n\";\n";
  fs::permissions(script, fs::perms::owner_all);
  return script;
}

TEST(VideoProcessTest, FfmpegRunsInItsOwnProcessGroupWithHangUpsHeldOff) {
  TempFolder folder;
  const fs::path ffmpeg = telling_stand_in(folder.path());
  VideoRecorder recorder(ffmpeg.string(), folder / "show.mkv");
  recorder.add(grey_image(320, 200));
  // The report can be read under its final name only once the recording is finished.
  recorder.finish();
  std::istringstream seen(contents(folder.path() / "show.mkv"));
  long group = 0;
  std::string blocked;
  seen >> group >> blocked;
  ASSERT_FALSE(blocked.empty()) << contents(folder.path() / "show.mkv");
  EXPECT_NE(group, static_cast<long>(::getpgrp())) << "a hang-up of the program's group would reach ffmpeg";
  // The kernel prints the blocked signals as a hexadecimal mask.
  const unsigned long long mask = std::stoull(blocked, nullptr, 16);
  // Signal n sits at bit n - 1, so SIGHUP, number 1, is the lowest bit.
  EXPECT_TRUE(mask & (1ull << (SIGHUP - 1))) << "SigBlk " << blocked;
}

TEST(VideoProcessTest, AnFfmpegThatStopsMidwayStopsTheRecordingAndLeavesNothing) {
  TempFolder folder;
  const fs::path script = folder.path() / "ffmpeg";
  // It takes one picture's bytes and fails.
  std::ofstream(script) << "#!/bin/sh\nfor last; do :; done\nhead -c 2880000 >\"${last#file:}\"\nexit 1\n";
  fs::permissions(script, fs::perms::owner_all);
  {
    // The inner scope destroys the recorder before the folder is listed, so whatever it cleans up
    // last is gone by then.
    VideoRecorder recorder(script.string(), folder / "show.mp4");
    try {
      // The broken pipe may show in any of these calls or only in finish, depending on how much
      // the pipe still takes, so both stand in the same try block.
      for (int i = 0; i < 20; ++i) recorder.add(grey_image(320, 200));
      recorder.finish();
      ADD_FAILURE() << "the recording was finished";
    } catch (const RecordingFailed& failure) {
      EXPECT_NE(std::string(failure.what()).find("cannot write " + folder / "show.mp4"), std::string::npos)
          << failure.what();
    }
  }
  // Only the script is left: neither the part that it wrote before failing nor a show.mp4 may
  // remain.
  EXPECT_EQ(folder.names(), std::vector<std::string>{"ffmpeg"});
}

}  // namespace
}  // namespace unchained::frontends
