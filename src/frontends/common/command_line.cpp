/*
 * Builds RunOptions from the arguments in two passes, or returns an exit code when the run must
 * not start. The add_ functions first declare the options to CLI11, which writes simple values
 * straight into RunOptions and leaves the rest in OptionText. After the parse, the take_ and
 * check_ functions turn that text into final values and test how options combine, each returning a
 * Fault or nothing. Their order matters: check_front_end may switch headless on and take_record
 * sets record_video, and later checks read both. The first fault is printed, and the options
 * gathered so far are dropped.
 */
#include "frontends/common/command_line.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frontends/common/completion.h"
#include "frontends/common/decimal_number.h"
#include "frontends/common/help_formatter.h"
#include "frontends/common/key_script.h"
#include "frontends/common/output_file.h"
#include "frontends/common/screen_file.h"
#include "frontends/common/video_recorder.h"

namespace unchained::frontends {

namespace fs = std::filesystem;

namespace {

// Goes into the help footer directly before kExitCodesHelp; the blank line at its end keeps the
// two apart.
constexpr const char* kKeysHelp =
    "Keys of the program: on the loader screen, releasing Esc starts the show. During the\n"
    "show, releasing Esc fades it out and ends it, Space freezes it until Esc is pressed,\n"
    "keypad + and - widen and narrow the spacing of the colour bars.\n"
    "\n"
    "The window shows the picture at 4:3 with sharp pixels, at 70.086 frames a second\n"
    "whatever the monitor's rate. Its own keys never reach the program: Alt+Enter or F11\n"
    "toggles fullscreen (where the mouse cursor hides over the picture); F12 writes a\n"
    "screenshot, unchained-NNNN.png in the current folder, with the first number not yet\n"
    "taken. At the end it holds the report and the DOS prompt until a key is pressed\n"
    "(--exit-at-end: it closes at once). Closing the window ends the run (exit 0).\n"
    "\n";

// Searched when the environment has no PATH at all.
constexpr const char* kDefaultSearchPath = "/usr/local/bin:/usr/bin:/bin";

// A video's size: from one block of the encoders' to a UHD screen.
constexpr std::uint64_t kSmallestVideoSide = 16;
constexpr std::uint64_t kLargestVideoWidth = 3840;
constexpr std::uint64_t kLargestVideoHeight = 2160;

// The ffmpeg a recording would run, from PATH.
std::optional<std::string> find_ffmpeg() {
  const char* path = std::getenv("PATH");
  return find_program("ffmpeg", path ? path : kDefaultSearchPath);
}

// CLI11 would take 0x19, or nothing, for a number; here every number is
// decimal, as --frames and the key scripts' frames are.
CLI::Validator decimal() {
  // A CLI11 validator answers with an empty string for a good value and with the message for a bad
  // one. The empty description adds nothing to the option's help.
  return CLI::Validator(
      [](std::string& value) {
        return parse_decimal(value) ? std::string() : "\"" + value + "\" is not a decimal number";
      },
      "");
}

// Returns the shot, or nothing with the reason in fault. Only the first colon separates, so
// "120:out/a:b.png" gives frame 120 and the file "out/a:b.png".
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
    // Named here as a fault of the option's form, before the path is tested as an output file.
    fault = "--shot \"" + text + "\": no file named";
  } else if (const auto output_fault = output_file_fault(path)) {
    fault = "--shot: " + *output_fault;
  } else {
    return Shot{*frame, path};
  }
  return {};
}

constexpr const char* kDescription =
    "unchained - a 1994 VGA intro on a software PC: a loader screen, then a 320x200 show with\n"
    "colour bars, a scroller and a water reflection, and a report at the end.";

// What a refused option is wrong with; none if it is sound.
using Fault = std::optional<std::string>;

// The options CLI11 leaves as text, checked once the parse is done.
struct OptionText {
  // CLI11 holds references to these fields from the add_ calls until the parse, so the one
  // OptionText must stay in place that long. A field with no default says nothing about whether
  // its option was given; app.count does.
  std::string keys;
  std::vector<std::string> shots;
  std::string record;
  std::string record_size;
  std::string frames;
  std::string timing_log;
  std::string screen;
  // The default lets check_options read the adapter without asking whether the option was given.
  std::string adapter = "vga";
  std::string machine;
  std::string tail;
};

// The empty options together with kExitUsage tell the caller not to start a run.
CommandLine refuse(const std::string& fault) {
  std::fprintf(stderr, "unchained: %s\n", fault.c_str());
  return CommandLine{{}, kExitUsage};
}

// What runs, what it is sent and what is kept of it.
void add_run_options(CLI::App& app, RunOptions& options, OptionText& text) {
  app.add_flag("--headless", options.headless,
               "No window: virtual time, as fast as the host can, bit for bit reproducible");
  // The key names come from key_names_for_help, so this text need not be edited when that list
  // changes.
  app.add_option("--keys", text.keys,
                 "Scripted keys: FRAME:+KEY (make) and FRAME:-KEY (break), comma-separated;\n"
                 "KEY: " +
                     key_names_for_help() + "\nor a scan code byte in hex: 0x4e. @FILE: the script from a file (@-: stdin)")
      ->type_name("SCRIPT");
  app.add_option("--shot", text.shots, "Write display frame FRAME as a PNG (repeatable)")->type_name("FRAME:FILE.png");
  app.add_option("--record", text.record,
                 "Record every display frame, headless and faster than real time unless --window\n"
                 "or --terminal is given: into a video through ffmpeg (FILE.mp4 H.264, .webm VP9,\n"
                 ".mkv lossless FFV1; at the display's exact 70.086 Hz), or as DIR/frame-NNNNNN.png")
      ->type_name("FILE|DIR");
  app.add_option("--record-size", text.record_size,
                 "The video's size, 1600x1200 by default (a graphics pixel 5x6); shown at 4:3\n"
                 "whatever it is. From 16x16 to 3840x2160, even for .mp4 and .webm")
      ->type_name("WxH");
  app.add_option("--frames", text.frames, "Stop (exit 3) if the program has not ended after N display frames")
      ->type_name("N");
}

// What follows the program's end.
void add_end_options(CLI::App& app, RunOptions& options, OptionText& text) {
  app.add_flag("--exit-at-end", options.exit_at_end,
               "End when the program does (for scripts): no\n"
               "final screen held in the window, no tail on\n"
               "a recording");
  app.add_option("--tail", text.tail,
                 "With --headless: how long a recording (or a\n"
                 "shot) goes on after the end, on the final\n"
                 "screen; 2 by default, 0 for none")
      ->type_name("SECONDS");
}

// Reads options.headless, which check_front_end also sets for an unwatched recording. So "--record
// out.mp4 --tail 5" is accepted without --headless, provided that check has already run.
Fault take_end_options(const CLI::App& app, const OptionText& text, RunOptions& options) {
  if (!app.count("--tail")) return {};
  if (!options.headless) return "--tail goes with --headless";
  if (options.exit_at_end) return "--tail and --exit-at-end exclude each other";
  double seconds = -1;
  const char* end = text.tail.data() + text.tail.size();
  // The fixed format takes no exponent: "1e1" stops at the "e", short of the end, and is refused.
  // Unlike strtod, from_chars ignores the locale, so the decimal separator is a point everywhere.
  const auto [stop, error] = std::from_chars(text.tail.data(), end, seconds, std::chars_format::fixed);
  // The range is written as a negated "inside" test because from_chars also accepts "nan", which
  // fails every comparison and would slip past "below 0 or above the limit". The message spells
  // out its upper bound, so a change of kLongestTailSeconds needs one here too.
  if (error != std::errc{} || stop != end || !(seconds >= 0 && seconds <= kLongestTailSeconds)) {
    return "--tail \"" + text.tail + "\": SECONDS must be a number from 0 to 3600";
  }
  options.tail_frames = display_frames_in(seconds);
  return {};
}

// How the frames are paced and shown.
void add_presentation_options(CLI::App& app, RunOptions& options, OptionText& text) {
  app.add_flag("--realtime", options.realtime, "With --headless, pace virtual time to the wall clock");
  app.add_flag(
      "--terminal", options.terminal,
      "Draw on the controlling terminal (in the colours it takes) and read keys from it; standard output stays the console");
  app.add_flag("--raster", options.raster,
               "Show DAC changes on the scan line at which they are made, as the adapter did;\n"
               "graphics frames then have a row per scan line (320x400)");
  app.add_flag("--integer-scale", options.integer_scale,
               "In the window, scale by whole multiples of the frame's pixels only, nearest to 4:3");
  app.add_option("--timing-log", text.timing_log,
                 "Write when each display frame was handed over (and in the window presented), in\n"
                 "nanoseconds of wall time, as CSV lines for bench/pacing.sh")
      ->type_name("FILE");
}

// How the terminal is sent pictures.
void add_terminal_graphics_option(CLI::App& app, RunOptions& options) {
  // The transformer replaces the name with its enum value before CLI11 stores it, so this option
  // goes directly into RunOptions with no take_ step to convert it.
  const std::map<std::string, TerminalGraphics> names = {
      {"auto", TerminalGraphics::automatic}, {"kitty", TerminalGraphics::kitty}, {"off", TerminalGraphics::off}};
  app.add_option("--terminal-graphics", options.terminal_graphics,
                 "In the terminal, pictures whole through the kitty graphics protocol\n"
                 "where the terminal answers its query (auto), always (kitty) or never\n"
                 "(off: half blocks)")
      ->transform(CLI::CheckedTransformer(names).description(""))
      ->type_name("auto|kitty|off");
}

// Tests whether the option was given, not its value, so even "off" is refused in a headless run.
// That includes a run made headless by --record alone, which is why this follows check_front_end.
Fault take_terminal_graphics(const CLI::App& app, const RunOptions& options) {
  if (app.count("--terminal-graphics") && options.headless) return "--terminal-graphics and --headless exclude each other";
  return {};
}

// The machine the program starts on.
void add_machine_options(CLI::App& app, RunOptions& options, OptionText& text) {
  // Both checks have to pass. IsMember compares numbers, and 0x19 is 25, so without decimal() that
  // spelling would be accepted.
  app.add_option("--text-rows", options.text_rows, "Rows of the DOS text screen the program starts on")
      ->check(decimal())
      ->check(CLI::IsMember({25u, 28u, 43u, 50u}).description(""))
      ->type_name("25|28|43|50");
  app.add_option("--screen", text.screen,
                 "The text screen to start on, from a text file (UTF-8, or raw code page 437 bytes;\n"
                 "at most 64 kB; -: standard input)")
      ->type_name("FILE");
  app.add_option("--adapter", text.adapter, "What the display combination query reports")
      ->check(CLI::IsMember({"vga", "ega"}).description(""))
      ->type_name("vga|ega");
}

// The period machine whose costs a --raster run charges the work at.
void add_period_machine_option(CLI::App& app, OptionText& text) {
  // The allowed names are taken from kMachineClasses, but the help text below lists them by hand:
  // a new machine class has to be added there as well.
  std::vector<std::string> names;
  for (const auto& machine : platform::kMachineClasses) names.emplace_back(machine.name);
  app.add_option("--machine", text.machine,
                 "With --raster, the machine the work is timed as:\n"
                 "386sx-16, 486dx2-66 (the default) or pentium-90")
      ->check(CLI::IsMember(names).description(""))
      ->type_name(platform::machine_class_names());
}

Fault take_period_machine(const CLI::App& app, const OptionText& text, RunOptions& options) {
  if (!app.count("--machine")) return {};
  if (!options.raster) return "--machine goes with --raster";
  // The dereference relies on the IsMember check in add_period_machine_option, which lets through
  // only names from kMachineClasses. Loosening that check would need a test for an empty result
  // here.
  options.machine = *platform::machine_class_named(text.machine);
  return {};
}

// Zero is refused as well as text that is no number: a limit of no frames would leave nothing to
// run.
Fault take_frame_limit(const std::string& frames, RunOptions& options) {
  const auto limit = parse_frame_number(frames);
  if (!limit || *limit == 0) return "--frames \"" + frames + "\": N must be a whole number from 1 up";
  options.frame_limit = limit;
  return {};
}

// Which front-end presents the run, and how the window starts.
void add_window_options(CLI::App& app, RunOptions& options) {
  app.add_flag("--window", options.window, "With --record, watch the run in the window, in real time");
  app.add_flag("--fullscreen", options.fullscreen, "Start the window in desktop fullscreen");
  // The option is stored as a number by CLI11, so it needs decimal() beside the range, as
  // --text-rows does.
  app.add_option("--scale", options.window_scale, "Open the window at N times 640x480, N from 1 to 12; 960x720 without")
      ->check(decimal())
      ->check(CLI::Range(1u, 12u).description(""))
      ->type_name("N");
  app.add_flag("--verbose", options.verbose,
               "Show SDL's and the desktop libraries' messages on standard error, and the video driver and "
               "renderer the window took");
}

// The inspector's picture of the machine at work, in place of the display.
void add_inspector_option(CLI::App& app, RunOptions& options) {
  app.add_flag("--inspect", options.inspect,
               "Show the machine at work round the display: the DAC,\n"
               "the planes, the registers, the beam, the intro's state\n"
               "and the keyboard; in the window with time control (P,\n"
               "arrows, Shift, G), in shots and in PNG recordings");
}

// Needs the final values: record_video is set by take_record, so before that call a video
// recording would pass unnoticed. A PNG recording sets record_dir instead and is allowed.
Fault take_inspect(const RunOptions& options) {
  if (!options.inspect) return {};
  if (options.terminal) return "--inspect and --terminal exclude each other";
  if (options.record_video) return "--inspect records PNG frames only: give --record a folder";
  return {};
}

// The front-end the options name: the window unless another is named, but
// headless for a recording that is not to be watched. At most one is
// named, and the window's own options go with the window only.
Fault check_front_end(const CLI::App& app, RunOptions& options) {
  // Holds the front-end option found so far. A second one is refused with both names, in the order
  // of this list: "--window --headless" reports "--headless and --window exclude each other".
  std::string named;
  for (const char* front_end : {"--headless", "--terminal", "--window"}) {
    if (!app.count(front_end)) continue;
    if (!named.empty()) return named + " and " + front_end + " exclude each other";
    named = front_end;
  }
  // Has to come before the tests of options.headless below and in the later checks. Because of it,
  // "--record out --realtime" is valid: the recording is headless, which is what --realtime asks
  // for.
  if (named.empty() && app.count("--record")) options.headless = true;
  if (options.realtime && !options.headless) return "--realtime goes with --headless";
  if (!options.headless && !options.terminal) return {};
  // The second half of the message depends on why there is no window. With no front-end named, the
  // run can only be here because --record made it headless.
  const std::string instead = named.empty()           ? "--record runs headless unless --window is given"
                              : named == "--terminal" ? "--terminal draws on the terminal instead"
                                                      : "--headless runs without one";
  for (const char* window_only : {"--fullscreen", "--scale", "--integer-scale"}) {
    if (app.count(window_only)) return std::string(window_only) + " is for the window, and " + instead;
  }
  return {};
}

// parse_key_option reports a bad script by throwing KeyScriptError; here it becomes a Fault like
// the others, so it does not leave parse_command_line as an exception.
Fault take_keys(const std::string& keys, RunOptions& options) {
  try {
    options.keys = parse_key_option(keys);
  } catch (const KeyScriptError& error) {
    return std::string("--keys: ") + error.what();
  }
  return {};
}

// Stops at the first bad shot. Those already added stay in options, which does no harm, as a
// refused command line returns none of them. With no --shot the loop does nothing, so the caller
// need not ask.
Fault take_shots(const std::vector<std::string>& shots, RunOptions& options) {
  for (const std::string& text : shots) {
    std::string fault;
    auto shot = parse_shot(text, fault);
    if (!shot) return fault;
    options.shots.push_back(*shot);
  }
  return {};
}

// An empty options.screen after the call means that reading failed, with the reason in fault.
Fault take_screen(const std::string& screen, RunOptions& options) {
  std::string fault;
  options.screen = read_screen_file(screen, fault);
  if (!options.screen) return "--screen: " + fault;
  return {};
}

// A video through ffmpeg, found now, or a folder of PNG files: a name with
// another extension is neither, unless it is a folder already.
Fault take_record(const std::string& record, RunOptions& options) {
  // "out" has no extension and is taken for a folder. "clip.avi" is refused as a likely mistake
  // for a video, unless a folder of that name exists.
  if (!is_video_file(record)) {
    std::error_code error;
    const std::string extension = fs::path(record).extension().string();
    if (!extension.empty() && !fs::is_directory(record, error)) {
      return "--record " + record + ": " + extension +
             " is no video unchained records (.mp4, .mkv, .webm), nor a folder for PNG frames";
    }
    // Exactly one of record_dir and record_video is set by a successful call; take_record_size and
    // take_inspect tell the two kinds of recording apart by record_video.
    if (const auto fault = output_folder_fault(record)) return "--record: " + *fault;
    options.record_dir = record;
    return {};
  }
  // The output is tested before ffmpeg is looked for, so a bad path is reported even where ffmpeg
  // is missing. The program's path is kept in options along with the file's.
  if (const auto fault = output_file_fault(record)) return "--record: " + *fault;
  const auto ffmpeg = find_ffmpeg();
  if (!ffmpeg)
    return "--record " + record + ": recording a video needs ffmpeg (Debian package ffmpeg), which is not installed";
  options.record_video = record;
  options.ffmpeg = *ffmpeg;
  return {};
}

// "WxH", each side in decimal within the bounds, even where the video's
// chroma has half as many samples each way.
Fault take_record_size(const std::string& size, RunOptions& options) {
  // Depends on take_record having run: record_video is empty both for a PNG recording and with no
  // recording at all.
  if (!options.record_video) return "--record-size goes with --record FILE.mp4, .mkv or .webm";
  const std::size_t x = size.find('x');
  // "1600x1200" has its x at 4 and splits into "1600" and "1200". Without an x both parts are
  // empty, so the text gets the same "expected" message and substr is never given npos + 1.
  const auto width = parse_decimal(std::string_view(size).substr(0, x == std::string::npos ? 0 : x));
  const auto height = parse_decimal(x == std::string::npos ? std::string_view() : std::string_view(size).substr(x + 1));
  const std::string quoted = "--record-size \"" + size + "\": ";
  if (!width || !height) return quoted + "expected WIDTHxHEIGHT, as 1600x1200";
  // The bounds are tested on the parsed values, before the casts to int below, so a huge number is
  // refused and not cut down to one that fits.
  if (*width < kSmallestVideoSide || *height < kSmallestVideoSide || *width > kLargestVideoWidth ||
      *height > kLargestVideoHeight) {
    const std::string smallest = std::to_string(kSmallestVideoSide);
    return quoted + "WxH must be from " + smallest + "x" + smallest + " to " + std::to_string(kLargestVideoWidth) +
           "x" + std::to_string(kLargestVideoHeight);
  }
  // "1601x1200" is refused for a yuv420 file but passes for one whose pixel format is not
  // subsampled.
  if (video_pixels_for(*options.record_video) == VideoPixels::yuv420 && (*width % 2 || *height % 2)) {
    return quoted + "H.264 and VP9 take even sizes only";
  }
  options.record_size = {static_cast<int>(*width), static_cast<int>(*height)};
  return {};
}

// The path is tested now, so that a log that cannot be written is refused before the run starts.
Fault take_timing_log(const std::string& timing_log, RunOptions& options) {
  if (const auto fault = output_file_fault(timing_log)) return "--timing-log: " + *fault;
  options.timing_log = timing_log;
  return {};
}

// The checks that need more than CLI11's, in the order their faults are named.
Fault check_options(const CLI::App& app, const OptionText& text, RunOptions& options) {
  // Options are looked up with app.count, so one given with an empty value still reaches its
  // check. Two steps depend on earlier ones: --record-size needs the record_video that take_record
  // sets, and the front-end has to be settled before this function returns, for the checks that
  // parse_command_line makes next.
  if (app.count("--frames")) {
    if (Fault fault = take_frame_limit(text.frames, options)) return fault;
  }
  if (Fault fault = check_front_end(app, options)) return fault;
  options.adapter = text.adapter == "ega" ? platform::AdapterKind::ega : platform::AdapterKind::vga;
  if (app.count("--keys")) {
    if (Fault fault = take_keys(text.keys, options)) return fault;
  }
  if (Fault fault = take_shots(text.shots, options)) return fault;
  if (app.count("--screen")) {
    if (Fault fault = take_screen(text.screen, options)) return fault;
  }
  if (app.count("--record")) {
    if (Fault fault = take_record(text.record, options)) return fault;
  }
  if (app.count("--record-size")) {
    if (Fault fault = take_record_size(text.record_size, options)) return fault;
  }
  if (app.count("--timing-log")) {
    if (Fault fault = take_timing_log(text.timing_log, options)) return fault;
  }
  return {};
}

}  // namespace

// Returns the options with exit code 0, or no options with the code to end with. Help and version
// requests take the second way too, although they are not errors.
CommandLine parse_command_line(int argc, const char* const* argv) {
  CLI::App app{kDescription, "unchained"};
  app.formatter(std::make_shared<HelpFormatter>());
  app.footer(std::string(kKeysHelp) + kExitCodesHelp);
  app.set_version_flag("--version", "unchained " UNCHAINED_VERSION);
  add_completion_option(app);

  RunOptions options;
  // Declared here and not inside the add_ functions, since CLI11 writes to it through references
  // during the parse.
  OptionText text;
  add_run_options(app, options, text);
  add_end_options(app, options, text);
  add_presentation_options(app, options, text);
  add_terminal_graphics_option(app, options);
  add_machine_options(app, options, text);
  add_period_machine_option(app, text);
  add_window_options(app, options);
  add_inspector_option(app, options);

  try {
    // Help and version arrive as exceptions derived from ParseError, so their handlers come first;
    // in the other order --help would be refused as a usage error. app.exit prints the text asked
    // for and gives the exit code.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return {{}, app.exit(help)};
  } catch (const CLI::CallForVersion& version) {
    return {{}, app.exit(version)};
  } catch (const CLI::ParseError& error) {
    return refuse(error.what());
  }
  // check_options comes first because the four checks after it read headless, raster, terminal or
  // record_video in their final state. Among those four the order only decides which fault is
  // named when there are several.
  if (const Fault fault = check_options(app, text, options)) return refuse(*fault);
  if (const Fault fault = take_terminal_graphics(app, options)) return refuse(*fault);
  if (const Fault fault = take_period_machine(app, text, options)) return refuse(*fault);
  if (const Fault fault = take_end_options(app, text, options)) return refuse(*fault);
  if (const Fault fault = take_inspect(options)) return refuse(*fault);
  return {std::move(options), 0};
}

}  // namespace unchained::frontends
