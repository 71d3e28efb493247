#pragma once
// Files the program writes (shots, recorded frames, the timing log, the
// video, screenshots), whole or not at all: each is written under a
// temporary name in its own folder, made by exclusive create, and renamed
// into place only once complete, so that a reader never sees part of one.
// A write that fails removes its temporary.
//
// The checks before the run make and remove that same temporary, so a
// path is refused for what the real write would meet, not for what
// access() guesses.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace unchained::frontends {

// An output that could not be completed; what() is the one line to show,
// naming the file and the reason ("cannot write a.png: disk full").
struct OutputFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The reason an errno gives, as a user is told it: ENOSPC is "disk full".
std::string output_error_reason(int error);

class OutputFile {
 public:
  // Makes the temporary beside `path`; throws OutputFailed if it cannot. A
  // symbolic link at `path` is written through, to the file it names.
  explicit OutputFile(const std::string& path);
  ~OutputFile();  // removes the temporary unless it has been renamed into place
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& path() const { return path_; }
  // Where the bytes go meanwhile, for a writer in another process (ffmpeg).
  const std::string& temporary() const { return temporary_; }

  // Appends bytes; throws OutputFailed, the temporary removed.
  void write(std::string_view bytes);
  // Closes the temporary and renames it to the path, replacing what is
  // there; throws OutputFailed, the temporary removed.
  void commit();
  // The same, but to `path` in the same folder and only if no file has that
  // name yet (never replacing one, even one made meanwhile by another
  // process): false if one has, the temporary kept for another name.
  bool commit_as_new(const std::string& path);
  // Closes and removes the temporary now: what was written is given up.
  void discard();

 private:
  [[noreturn]] void fail(int error, const std::string& path);
  void close_temporary();

  std::string path_;
  std::string target_;  // the path, or the file a symbolic link there names
  std::string temporary_;
  int fd_ = -1;
  bool committed_ = false;
};

// Why a file could not be written at `path` (none if it could): a folder or
// a device there, a name too long, a folder that is missing or takes no new
// file.
std::optional<std::string> output_file_fault(const std::string& path);

// Why `path` could not be a folder to write files into (none if it could):
// a file or a broken link there, or a folder that could not be made (in a
// folder that exists).
std::optional<std::string> output_folder_fault(const std::string& path);

// Makes the folder if it is not there yet; throws OutputFailed.
void make_output_folder(const std::string& path);

}  // namespace unchained::frontends
