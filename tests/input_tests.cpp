// What the command line reads before the run, bounded and refused clearly:
// screen and key files (regular files of a limited size, or standard
// input), numbers read one way, key scripts from a file, and the folders a
// program is looked for in.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontends/common/decimal_number.h"
#include "frontends/common/input_file.h"
#include "frontends/common/key_script.h"
#include "frontends/common/screen_file.h"
#include "frontends/common/video_recorder.h"
#include "temp_folder.h"

namespace unchained::frontends {
namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;

TEST(InputFileTest, OnlyARegularFileWithinTheLimitIsReadAndEveryOtherIsRefusedAtOnce) {
  TempFolder folder;
  // Each ofstream here is a temporary, destroyed at the end of its statement, so the bytes are
  // flushed and the file closed before anything reads it.
  std::ofstream(folder / "screen.txt") << "C:\\>unchained\n";
  // The limit itself is allowed: a file of exactly kScreenFileLimit bytes must be read, and one
  // byte more, in over.txt, must be refused.
  std::ofstream(folder / "full.txt") << std::string(kScreenFileLimit, 'x');
  std::ofstream(folder / "over.txt") << std::string(kScreenFileLimit + 1, '\n');
  // Without the FIFO its case would fail as a missing file, so the test stops here if it can't be
  // made. A plain blocking open of it would wait for a writer and hang the test.
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::size_t limit;
    const char* fault;  // in the fault; nullptr: read
  };
  const std::vector<Case> cases = {
      {folder / "screen.txt", kScreenFileLimit, nullptr},
      {folder / "full.txt", kScreenFileLimit, nullptr},
      {folder / "over.txt", kScreenFileLimit, "is larger than 64 kB"},
      {folder.path().string(), kScreenFileLimit, "is a folder"},
      {"/dev/zero", kScreenFileLimit, "is not a regular file"},
      {folder / "fifo", kScreenFileLimit, "is not a regular file"},  // no writer: never waited for
      {folder / "missing.txt", kScreenFileLimit, "cannot read"},
      // The size the file claims is not trusted: /proc's files claim none.
      {"/proc/self/status", 16, "is larger than 16 bytes"},
      // A file whose every read fails.
      {"/proc/self/mem", kScreenFileLimit, "cannot read /proc/self/mem"},
  };
  for (const Case& c : cases) {
    std::string fault;
    const auto bytes = read_input_file(c.path, c.limit, fault);
    // A refusal must give no bytes and also the expected words, so that a file refused for some
    // other reason still fails its case.
    if (!c.fault) {
      EXPECT_TRUE(bytes) << c.path << ": " << fault;
    } else {
      EXPECT_FALSE(bytes) << c.path << " was read";
      EXPECT_NE(fault.find(c.fault), std::string::npos) << c.path << ": " << fault;
    }
  }
  std::string fault;
  // The table checks only that a read succeeded; this checks that the bytes come back unchanged,
  // with the newline kept.
  EXPECT_EQ(read_input_file(folder / "screen.txt", kScreenFileLimit, fault), "C:\\>unchained\n");
  EXPECT_FALSE(read_screen_file("/dev/zero", fault)) << "a screen without end";
}

TEST(DecimalNumberTest, NumbersAreDecimalDigitsOnly) {
  struct Case {
    const char* text;
    std::optional<std::uint64_t> value;
  };
  // Leading zeros don't turn a number octal, so 007 is 7. The largest value taken is 2^64 - 1; one
  // more gives nullopt instead of wrapping round to 0.
  for (const Case& c :
       {Case{"25", 25}, Case{"007", 7}, Case{"18446744073709551615", ~std::uint64_t{0}}, Case{"", std::nullopt},
        Case{"0x19", std::nullopt}, Case{"+5", std::nullopt}, Case{"-1", std::nullopt}, Case{" 5", std::nullopt},
        Case{"5 ", std::nullopt}, Case{"1e3", std::nullopt}, Case{"18446744073709551616", std::nullopt}}) {
    EXPECT_EQ(parse_decimal(c.text), c.value) << '"' << c.text << '"';
  }
}

using Events = std::vector<std::pair<std::uint64_t, std::uint8_t>>;
// Flattens the keys to (frame, byte) pairs in the order given, so that whole scripts compare with
// one == that covers order as well.
Events events(const std::vector<ScriptedKey>& keys) {
  Events out;
  for (const ScriptedKey& key : keys) out.emplace_back(key.frame, key.byte);
  return out;
}

TEST(KeyFileTest, AFileHoldsScriptsOnLinesWithCommentsAndSaysWhichLineIsWrong) {
  // The reference for both files below: Escape's release at frame 0, Space's make and break at
  // frame 5, then Escape's make and break at frame 200.
  const Events from_line = events(parse_key_script("0:-esc,5:+space,5:-space,200:+esc,200:-esc"));
  EXPECT_EQ(events(parse_key_file("# the loader\r\n0:-esc\n\n  5:+space, 5:-space\t\n200:+esc,200:-esc")), from_line)
      << "spaces around a line and CRLF endings are the file's, not the events'";
  EXPECT_EQ(events(parse_key_file("200:+esc\n5:+space\n0:-esc,5:-space\n200:-esc")), from_line)
      << "frame order across lines";
  try {
    parse_key_file("0:-esc\n# fine\n3:+bogus\n");
    ADD_FAILURE() << "an unknown key was taken";
  } catch (const KeyScriptError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("line 3: ", 0), 0u) << error.what();
  }
}

TEST(KeyFileTest, AtFileReadsTheScriptFromTheFileWithinItsLimit) {
  TempFolder folder;
  std::string long_script;
  // Each frame presses and releases `a`, one byte each way, so 20000 lines give 40000 events.
  for (int frame = 0; frame < 20000; ++frame)
    long_script += std::to_string(frame) + ":+a," + std::to_string(frame) + ":-a\n";
  std::ofstream(folder / "keys.txt") << long_script;
  // The / binds tighter than the +, so the @ goes in front of the whole path.
  EXPECT_EQ(parse_key_option("@" + folder / "keys.txt").size(), 40000u) << "more than a command line holds";
  // Without the @ the option's text is the script itself.
  EXPECT_EQ(parse_key_option("3:+esc").size(), 1u);
  // Faults in reading the file, missing or endless, reach the caller as the same exception type as
  // faults in the script.
  EXPECT_THROW(parse_key_option("@" + folder / "missing.txt"), KeyScriptError);
  EXPECT_THROW(parse_key_option("@/dev/zero"), KeyScriptError);
  try {
    // The second line has neither + nor - before its key. The message must name the file as well
    // as the line.
    std::ofstream(folder / "bad.txt") << "0:-esc\n1:esc\n";
    parse_key_option("@" + folder / "bad.txt");
    ADD_FAILURE();
  } catch (const KeyScriptError& error) {
    EXPECT_NE(std::string(error.what()).find("bad.txt line 2: "), std::string::npos) << error.what();
  }
}

TEST(ProgramSearchTest, AnEmptyPathEntryIsNotTheCurrentFolderAndOnlyFilesAreRun) {
  TempFolder folder;
  fs::create_directories(folder.path() / "bin" / "ffmpeg");  // a folder of that name
  std::ofstream(folder / "ffmpeg") << "#!/bin/sh\n";
  // A file made by ofstream has no execute permission, which a program needs; with it, the
  // refusals below can't be put down to the file's mode.
  fs::permissions(folder / "ffmpeg", fs::perms::owner_all);
  // The current folder belongs to the whole process, so it is put back at the end, before the
  // temporary folder is removed and for the tests that follow. The EXPECTs in between don't return
  // on failure, so that line is still reached.
  const fs::path before = fs::current_path();
  // From here ./ffmpeg exists and can be run, so a search that took an empty entry for the current
  // folder would find it.
  fs::current_path(folder.path());
  EXPECT_FALSE(find_program("ffmpeg", ":/nonexistent")) << "./ffmpeg from an empty entry";
  EXPECT_FALSE(find_program("ffmpeg", "/nonexistent:")) << "./ffmpeg from an empty entry at the end";
  EXPECT_FALSE(find_program("ffmpeg", folder / "bin")) << "a folder is no program";
  // The same file is found once its folder is named, after an entry that doesn't exist has been
  // passed over.
  EXPECT_EQ(find_program("ffmpeg", "/nonexistent:" + folder.path().string()), folder / "ffmpeg");
  fs::current_path(before);
}

}  // namespace
}  // namespace unchained::frontends
