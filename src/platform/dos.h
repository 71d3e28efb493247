#pragma once
// DOS (INT 21h) and the system BIOS of the software PC: console output,
// the interrupt vector table, program exit, and the DOS session the
// program is started from.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/far_pointer.h"
#include "platform/software_pc.h"

namespace unchained::platform {

// Where the system BIOS keeps its keyboard interrupt routine.
inline constexpr FarPointer kBiosKeyboardRoutine{0xF000, 0xE987};
// The program's code segment, as DOS loaded it.
inline constexpr std::uint16_t kProgramCodeSegment = 0x1A3C;

// INT 21h function 09h: the bytes before the first "$" go to the console,
// which is both the process's output and the screen.
// A text without "$" ends at the end of its buffer instead of running on.
void dos_print_dollar_string(SoftwarePc& machine, std::span<const std::uint8_t> text);

// INT 21h functions 35h and 25h.
FarPointer dos_get_interrupt_vector(const SoftwarePc& machine, std::uint8_t number);
void dos_set_interrupt_vector(SoftwarePc& machine, std::uint8_t number, FarPointer handler);

// INT 21h function 4Ch: the program ends; control never comes back.
[[noreturn]] void dos_terminate(std::uint8_t exit_code);

// What COMMAND.COM keeps of the session: the prompt it shows again when
// the program has ended (PROMPT $P$G: the drive and folder, then ">").
struct DosShell {
  std::string prompt;
};

// Powers the PC up into a DOS session: text mode 3 of `rows` rows (25, 28,
// 43 or 50) with the BIOS's own keyboard routine, showing `screen` (one
// string per row, code page 437, cut to the screen's size) with the cursor
// on the line after it. The shell's prompt is the one on the last line
// shown that has one (up to its first ">"), C:\> if none has.
DosShell start_dos_session(SoftwarePc& machine, const std::vector<std::string>& screen, unsigned rows = 25);

// Back from the program, COMMAND.COM starts a new line and shows its
// prompt, the cursor after it (and blinking there). Through the BIOS
// teletype, on the screen only: the process's output is the program's.
void dos_return_to_shell(SoftwarePc& machine, const DosShell& shell);

// COMMAND.COM waiting at its prompt: the PC runs on, one display frame
// after another, until the front-end stops it from its frame hand-over
// (HostStop); key bytes go into the BIOS keyboard buffer meanwhile, where
// nothing reads them. Needs a frame sink that stops it.
[[noreturn]] void dos_wait_at_prompt(SoftwarePc& machine);

// The screen the program is normally started from.
std::vector<std::string> default_dos_screen();

}  // namespace unchained::platform
