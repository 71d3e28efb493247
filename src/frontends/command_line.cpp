/*
 * Turns the program's arguments into RunOptions, or into an exit code with no options when the run
 * must not start. CLI11 does the parsing and the simple membership checks; what it leaves as text
 * is then checked here, one option after another. The first fault found is printed to standard
 * error and ends the check. Output paths are tested before the run, so that a long one does not
 * fail only when it comes to write.
 */
#include "frontends/command_line.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>

#include "frontends/key_script.h"
#include "frontends/screen_file.h"

namespace unchained::frontends {

namespace fs = std::filesystem;

namespace {

constexpr const char* kKeysHelp =
    "Keys during the show: Esc (release) ends it, Space freezes it until Esc is pressed,\n"
    "keypad + and - change the spacing of the colour bars. On the loader screen, releasing\n"
    "Esc starts the show.\n";

// A bare name such as "shot.png" has an empty parent path; it stands for the current folder.
fs::path folder_of(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

// Creating a file in a folder takes both write and search permission on it, hence W_OK with X_OK.
// A failed query counts as not writable, since the error_code overload does not throw.
bool writable_folder(const fs::path& folder) {
  std::error_code error;
  return fs::is_directory(folder, error) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// Returns the shot, or nothing with the reason in fault. The split is at the first colon, so a
// path may hold more of them: "120:a:b.png" is frame 120 and file "a:b.png".
std::optional<Shot> parse_shot(const std::string& text, std::string& fault) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) {
    fault = "--shot \"" + text + "\": expected FRAME:FILE.png";
    return {};
  }
  const auto frame = parse_frame_number(std::string_view(text).substr(0, colon));
  const std::string path = text.substr(colon + 1);
  if (!frame) {
    fault = "--shot \"" + text + "\": the frame is not a number";
  } else if (path.empty()) {
    fault = "--shot \"" + text + "\": no file named";
  } else if (!can_write_file(path)) {
    fault = "--shot: cannot write " + path;
  } else {
    return Shot{*frame, path};
  }
  return {};
}

}  // namespace

// An existing file needs write permission itself; a new one needs a folder that will take it.
// Nothing is opened or created, so the answer can be out of date by the time the file is written.
bool can_write_file(const std::string& path) {
  std::error_code error;
  if (path.empty() || fs::is_directory(path, error)) return false;
  if (fs::exists(path, error)) return ::access(path.c_str(), W_OK) == 0;
  return writable_folder(folder_of(path));
}

// A folder that does not exist yet is accepted if its parent is writable. Only one missing level
// passes: for "a/b" the folder "a" must already be there.
bool can_write_folder(const std::string& path) {
  std::error_code error;
  if (path.empty()) return false;
  if (fs::exists(path, error)) return writable_folder(path);
  return writable_folder(folder_of(path));
}

CommandLine parse_command_line(int argc, const char* const* argv) {
  CLI::App app{
      "unchained - a 1994 VGA intro on a software PC: a loader screen, then a 320x200 show with\n"
      "colour bars, a scroller and a water reflection, and a report at the end.",
      "unchained"};
  app.footer(kKeysHelp);
  app.set_version_flag("--version", "unchained " UNCHAINED_VERSION);

  // CLI11 keeps references to these variables and fills them during parse, so they have to outlive
  // that call.
  RunOptions options;
  std::string keys;
  std::vector<std::string> shots;
  std::string record;
  std::string frames;
  std::string adapter = "vga";
  app.add_flag("--headless", options.headless, "No window: virtual time, as fast as the host can, bit for bit reproducible");
  app.add_option("--keys", keys, "Scripted keys: FRAME:+KEY (make) and FRAME:-KEY (break), comma-separated;\n"
                                 "KEY: esc space enter kp-plus kp-minus lctrl lalt lshift a-z 0-9 or hex 0x4e")
      ->type_name("SCRIPT");
  app.add_option("--shot", shots, "Write display frame FRAME as a PNG (repeatable)")->type_name("FRAME:FILE.png");
  app.add_option("--record", record, "Write every display frame as DIR/frame-NNNNNN.png")->type_name("DIR");
  app.add_option("--frames", frames, "Stop (exit 3) if the program has not ended after N display frames")
      ->type_name("N");
  app.add_flag("--realtime", options.realtime, "With --headless, pace virtual time to the wall clock");
  app.add_option("--text-rows", options.text_rows, "Rows of the DOS text screen the program starts on")
      ->check(CLI::IsMember({25u, 28u, 43u, 50u}).description(""))
      ->type_name("25|28|43|50");
  std::string screen;
  app.add_option("--screen", screen,
                 "The text screen to start on, from a text file (UTF-8, or raw code page 437 bytes)")
      ->type_name("FILE");
  app.add_option("--adapter", adapter, "What the display combination query reports")
      ->check(CLI::IsMember({"vga", "ega"}).description(""))
      ->type_name("vga|ega");

  auto refuse = [](const std::string& fault) {
    std::fprintf(stderr, "unchained: %s\n", fault.c_str());
    return CommandLine{{}, kExitUsage};
  };

  try {
    // CLI11 reports help and version by throwing as well. Their types derive from ParseError, so
    // they are caught before it; otherwise --help would be refused as a usage error.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return {{}, app.exit(help)};
  } catch (const CLI::CallForVersion& version) {
    return {{}, app.exit(version)};
  } catch (const CLI::ParseError& error) {
    return refuse(error.what());
  }

  // Asks whether the option was given rather than whether its text is empty, so an empty N is
  // still checked.
  if (app.count("--frames")) {
    const auto limit = parse_frame_number(frames);
    if (!limit || *limit == 0) return refuse("--frames \"" + frames + "\": N must be a whole number from 1 up");
    options.frame_limit = limit;
  }
  if (options.realtime && !options.headless) return refuse("--realtime goes with --headless");
  // IsMember has let only "vga" and "ega" through, so whatever is not "ega" is the VGA.
  options.adapter = adapter == "ega" ? platform::AdapterKind::ega : platform::AdapterKind::vga;
  if (app.count("--keys")) {
    try {
      options.keys = parse_key_script(keys);
    } catch (const KeyScriptError& error) {
      return refuse(std::string("--keys: ") + error.what());
    }
  }
  for (const std::string& text : shots) {
    std::string fault;
    auto shot = parse_shot(text, fault);
    if (!shot) return refuse(fault);
    options.shots.push_back(*shot);
  }
  if (app.count("--screen")) {
    std::string fault;
    // An empty result means failure, with the reason in fault.
    options.screen = read_screen_file(screen, fault);
    if (!options.screen) return refuse("--screen: " + fault);
  }
  if (app.count("--record")) {
    if (!can_write_folder(record)) return refuse("--record: cannot write to " + record);
    options.record_dir = record;
  }
  return {std::move(options), 0};
}

}  // namespace unchained::frontends
