#include "frontends/common/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace unchained::frontends {

namespace fs = std::filesystem;

namespace {

constexpr int kNameTries = 100;

fs::path folder_of(const fs::path& path) {
  const fs::path parent = path.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

// A fresh name in `folder` that no file has yet, hidden, telling whose it is.
fs::path temporary_name(const fs::path& folder) {
  std::random_device random;
  char name[32];
  std::snprintf(name, sizeof name, ".unchained-%08x.part", static_cast<unsigned>(random()));
  return folder / name;
}

// What a symbolic link at `path` leads to, through every link; the path
// itself if there is none (or it leads nowhere: the link is then replaced).
std::string write_target(const std::string& path) {
  std::error_code error;
  if (!fs::is_symlink(path, error)) return path;
  const fs::path target = fs::canonical(path, error);
  return error ? path : target.string();
}

// Renames `from` to `to` unless `to` exists: the kernel's no-replace rename,
// or on file systems without it a hard link, which does the same.
int rename_as_new(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

// Makes (and removes) a folder in `folder`: whether it takes new entries.
int try_making_a_folder_in(const fs::path& folder) {
  for (int i = 0; i < kNameTries; ++i) {
    const fs::path probe = temporary_name(folder);
    if (::mkdir(probe.c_str(), 0700) == 0) {
      ::rmdir(probe.c_str());
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

}  // namespace

std::string output_error_reason(int error) {
  if (error == ENOSPC) return "disk full";
  return std::strerror(error);
}

OutputFile::OutputFile(const std::string& path) : path_(path), target_(write_target(path)) {
  // The rename would put a file in the place of a folder, a device or a
  // pipe (as root, /dev/full's): only a regular file is replaced.
  struct stat found {};
  if (::stat(target_.c_str(), &found) == 0 && !S_ISREG(found.st_mode)) {
    throw OutputFailed("cannot write " + path_ + ": " + (S_ISDIR(found.st_mode) ? "a folder" : "not a regular file"));
  }
  const fs::path folder = folder_of(target_);
  for (int i = 0; i < kNameTries && fd_ < 0; ++i) {
    temporary_ = temporary_name(folder).string();
    // Exclusive: never an existing file, never through a link.
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) {
      const int error = errno;
      temporary_.clear();
      throw OutputFailed("cannot write " + path_ + ": " + output_error_reason(error));
    }
  }
  if (fd_ < 0) {
    temporary_.clear();
    throw OutputFailed("cannot write " + path_ + ": no free temporary name in its folder");
  }
}

OutputFile::~OutputFile() { discard(); }

void OutputFile::close_temporary() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void OutputFile::discard() {
  close_temporary();
  if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

void OutputFile::fail(int error, const std::string& path) {
  discard();
  throw OutputFailed("cannot write " + path + ": " + output_error_reason(error));
}

void OutputFile::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail(n < 0 ? errno : ENOSPC, path_);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void OutputFile::commit() {
  // Some file systems say only at the close that the bytes could not be kept.
  if (fd_ >= 0 && ::close(fd_) != 0) {
    fd_ = -1;
    fail(errno, path_);
  }
  fd_ = -1;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) fail(errno, path_);
  committed_ = true;
}

bool OutputFile::commit_as_new(const std::string& path) {
  if (fd_ >= 0 && ::close(fd_) != 0) {
    fd_ = -1;
    fail(errno, path);
  }
  fd_ = -1;
  const int error = rename_as_new(temporary_, path);
  if (error == EEXIST) return false;
  if (error != 0) fail(error, path);
  path_ = path;
  target_ = path;
  committed_ = true;
  return true;
}

std::optional<std::string> output_file_fault(const std::string& path) {
  if (path.empty()) return "no file named";
  struct stat found {};
  if (::stat(path.c_str(), &found) == 0) {
    if (S_ISDIR(found.st_mode)) return path + " is a folder";
    // Renaming over a device or a pipe would put a file in its place.
    if (!S_ISREG(found.st_mode)) return path + " is not a regular file";
  } else if (errno != ENOENT) {
    return "cannot write " + path + ": " + output_error_reason(errno);
  }
  try {
    const OutputFile probe(path);
  } catch (const OutputFailed& failure) {
    return failure.what();
  }
  return {};
}

std::optional<std::string> output_folder_fault(const std::string& path) {
  if (path.empty()) return "no folder named";
  struct stat found {};
  if (::lstat(path.c_str(), &found) == 0) {
    if (::stat(path.c_str(), &found) != 0) return path + " is a broken symbolic link";
    if (!S_ISDIR(found.st_mode)) return path + " exists and is not a folder";
    try {
      const OutputFile probe((fs::path(path) / "frame-000000.png").string());
    } catch (const OutputFailed& failure) {
      return failure.what();
    }
    return {};
  }
  if (errno != ENOENT) return "cannot make the folder " + path + ": " + output_error_reason(errno);
  // Made at the run's first frame, in a folder that exists and takes one.
  fs::path name = fs::path(path).lexically_normal();
  if (!name.has_filename()) name = name.parent_path();  // "frames/"
  const fs::path above = folder_of(name);
  if (::stat(above.c_str(), &found) != 0) return "cannot make the folder " + path + ": " + output_error_reason(errno);
  if (!S_ISDIR(found.st_mode)) return "cannot make the folder " + path + ": " + above.string() + " is not a folder";
  if (const int error = try_making_a_folder_in(above)) {
    return "cannot make the folder " + path + ": " + output_error_reason(error);
  }
  return {};
}

void make_output_folder(const std::string& path) {
  std::error_code error;
  fs::create_directories(path, error);
  if (error) throw OutputFailed("cannot make the folder " + path + ": " + output_error_reason(error.value()));
}

}  // namespace unchained::frontends
