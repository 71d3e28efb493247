#include "frontends/terminal/terminfo.h"

#include <cstdint>
#include <cstdio>
#include <memory>

namespace unchained::frontends {

namespace {

constexpr unsigned kMagic16 = 0432;   // numbers in 16 bits
constexpr unsigned kMagic32 = 01036;  // the extended format: numbers in 32 bits
constexpr std::size_t kHeaderBytes = 12;
constexpr std::size_t kColoursNumber = 13;
// ncurses writes no entry larger than this.
constexpr std::size_t kLargestEntry = 32768;
constexpr const char* kSystemDirectories[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};

unsigned u16(std::span<const unsigned char> bytes, std::size_t at) {
  return static_cast<unsigned>(bytes[at]) | static_cast<unsigned>(bytes[at + 1]) << 8;
}

std::optional<std::vector<unsigned char>> read_file(const std::string& path) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return std::nullopt;
  std::vector<unsigned char> bytes(kLargestEntry);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
  return bytes;
}

// A name that cannot climb out of the directory it is looked up in.
bool plain_name(std::string_view name) {
  return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

}  // namespace

std::optional<int> terminfo_colours(std::span<const unsigned char> entry) {
  if (entry.size() < kHeaderBytes) return std::nullopt;
  const unsigned magic = u16(entry, 0);
  if (magic != kMagic16 && magic != kMagic32) return std::nullopt;
  const std::size_t width = magic == kMagic32 ? 4 : 2;
  const unsigned names = u16(entry, 2);
  const unsigned booleans = u16(entry, 4);
  const unsigned numbers = u16(entry, 6);
  // Counts are signed shorts; a negative one is no entry.
  if (names >= 0x8000 || booleans >= 0x8000 || numbers >= 0x8000) return std::nullopt;
  if (numbers <= kColoursNumber) return std::nullopt;
  std::size_t at = kHeaderBytes + names + booleans;
  at += at % 2;  // the numbers start on an even byte
  at += kColoursNumber * width;
  if (at + width > entry.size()) return std::nullopt;
  std::int32_t value = 0;
  if (width == 2) {
    value = static_cast<std::int16_t>(u16(entry, at));
  } else {
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(u16(entry, at)) |
                                      static_cast<std::uint32_t>(u16(entry, at + 2)) << 16);
  }
  if (value < 0) return std::nullopt;  // absent or cancelled
  return value;
}

std::vector<std::string> terminfo_directories(std::string_view terminfo, std::string_view home,
                                              std::string_view terminfo_dirs) {
  std::vector<std::string> directories;
  if (!terminfo.empty()) directories.emplace_back(terminfo);
  if (!home.empty()) directories.push_back(std::string(home) + "/.terminfo");
  while (!terminfo_dirs.empty()) {
    const std::size_t colon = terminfo_dirs.find(':');
    const std::string_view part = terminfo_dirs.substr(0, colon);
    // An empty part stands for the system's directories, which follow anyway.
    if (!part.empty()) directories.emplace_back(part);
    if (colon == std::string_view::npos) break;
    terminfo_dirs.remove_prefix(colon + 1);
  }
  for (const char* d : kSystemDirectories) directories.emplace_back(d);
  return directories;
}

std::optional<int> terminfo_colours(std::string_view name, const std::vector<std::string>& directories) {
  if (!plain_name(name)) return std::nullopt;
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(name.front()));
  for (const std::string& directory : directories) {
    // Entries go in a folder named by their first letter, or on some
    // systems by its code in hexadecimal.
    for (const std::string& folder : {std::string(1, name.front()), std::string(hex)}) {
      if (const auto entry = read_file(directory + "/" + folder + "/" + std::string(name))) {
        return terminfo_colours(*entry);
      }
    }
  }
  return std::nullopt;
}

}  // namespace unchained::frontends
