#pragma once
// The process's exit codes, the same from every front-end. A run that
// ends by itself exits with the program's own code (0 after the show).

namespace unchained::frontends {

// The program ended and everything asked for was written.
inline constexpr int kExitEnded = 0;
// There was no way to show it: no window, and no terminal to fall back on.
inline constexpr int kExitNoDisplay = 1;
// The command line was refused before the start; nothing was written.
inline constexpr int kExitUsage = 2;
// The --frames bound was reached before the program ended.
inline constexpr int kExitFrameLimit = 3;
// An output could not be completed: a shot, the recording, the timing log
// or standard output. It wins over the frame bound.
inline constexpr int kExitOutputFailed = 4;

// After signal n (the run stopped for it, its outputs finished), as a
// shell reports a process the signal ended.
constexpr int exit_code_after_signal(int signal) { return 128 + signal; }
constexpr bool is_signal_exit_code(int code) { return code > 128; }

// The exit code of a run that stopped with `run_code` (the program's, the
// frame bound's or a signal's), all its outputs complete or not.
constexpr int final_exit_code(int run_code, bool outputs_complete) {
  if (is_signal_exit_code(run_code)) return run_code;
  return outputs_complete ? run_code : kExitOutputFailed;
}

// The table as --help's footer shows it.
inline constexpr const char* kExitCodesHelp =
    "Exit codes: 0 the program ended and everything asked for was written; 1 no\n"
    "window or terminal to show it on; 2 the command line was refused (nothing is\n"
    "written); 3 the --frames bound was reached; 4 an output could not be completed\n"
    "(a shot, the recording, the timing log, standard output), which wins over 3;\n"
    "128+N after signal N (130 Ctrl+C, 143 SIGTERM, 129 the terminal hung up), the\n"
    "outputs finished first.\n";

}  // namespace unchained::frontends
