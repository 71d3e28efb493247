/*
 * Starts a DOS session inside the software PC and serves the program's console, vector and exit
 * calls on it. start_dos_session must run first: it sets the text mode, installs the keyboard
 * routine, empties the key buffer, fills the screen and returns the prompt that
 * dos_return_to_shell later types out. Session state lives in the machine's own low memory, planes
 * and CRTC registers; only the prompt is kept outside it.
 */
#include "platform/dos.h"

#include <algorithm>
#include <string_view>

#include "platform/bios_data_area.h"
#include "platform/bios_teletype.h"
#include "platform/video_bios.h"

namespace unchained::platform {

namespace {
constexpr std::uint32_t kKeyboardBufferHead = 0x41A;
constexpr std::uint32_t kKeyboardBufferTail = 0x41C;
constexpr std::uint32_t kKeyboardBufferStart = 0x41E;
constexpr std::uint32_t kKeyboardBufferEnd = 0x43E;
constexpr std::size_t kColumns = 80;

// The BIOS keyboard routine: takes the byte, queues a make code in the
// BIOS keyboard buffer, acknowledges the byte and the interrupt.
void bios_keyboard_routine(SoftwarePc& machine) {
  const std::uint8_t byte = machine.in(port::kKeyboardData);
  if (!(byte & 0x80)) {
    const std::uint16_t tail = machine.read_low_word(kKeyboardBufferTail);
    std::uint16_t next = static_cast<std::uint16_t>(tail + 2);
    // Head and tail are offsets from 400h, so the buffer runs from 1Eh up to 3Eh: a tail of 3Ch
    // steps to 3Eh and wraps to 1Eh.
    if (next >= kKeyboardBufferEnd - 0x400) next = kKeyboardBufferStart - 0x400;
    // Equal head and tail mean empty, so a key that would make them meet is dropped; the 16 slots
    // hold 15 keys.
    if (next != machine.read_low_word(kKeyboardBufferHead)) {
      machine.write_low_word(0x400u + tail, static_cast<std::uint16_t>(byte << 8));
      machine.write_low_word(kKeyboardBufferTail, next);
    }
  }
  const std::uint8_t control = machine.in(port::kSystemControlB);
  machine.out(port::kSystemControlB, control | 0x80);
  machine.out(port::kSystemControlB, control);
  machine.out(port::kPicCommand, InterruptController::kNonSpecificEoi);
}

// The prompt on the last of `lines` that shows one: the program was started
// from there.
std::string prompt_of(std::span<const std::string> lines) {
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    // Without a ">" find returns npos, which fails the same test as one beyond column 79.
    const std::size_t end = line->find('>');
    if (end < kColumns) return line->substr(0, end + 1);  // as far as the screen shows it
  }
  return "C:\\>";
}
}  // namespace

void dos_print_dollar_string(SoftwarePc& machine, std::span<const std::uint8_t> text) {
  const auto end = std::find(text.begin(), text.end(), std::uint8_t{'$'});
  const auto count = static_cast<std::size_t>(end - text.begin());
  machine.write_console(std::string_view(reinterpret_cast<const char*>(text.data()), count));
  for (std::size_t i = 0; i < count; ++i) bios_teletype(machine, text[i]);
}

FarPointer dos_get_interrupt_vector(const SoftwarePc& machine, std::uint8_t number) {
  // Each vector takes four bytes, offset first: number 9 has its offset at 24h and its segment at
  // 26h.
  return {machine.read_low_word(number * 4u + 2), machine.read_low_word(number * 4u)};
}

void dos_set_interrupt_vector(SoftwarePc& machine, std::uint8_t number, FarPointer handler) {
  machine.write_low_word(number * 4u, handler.offset);
  machine.write_low_word(number * 4u + 2, handler.segment);
}

// Throwing unwinds the program's stack to whoever catches it, so nothing after the call runs.
void dos_terminate(std::uint8_t exit_code) { throw ProgramTerminated{exit_code}; }

DosShell start_dos_session(SoftwarePc& machine, const std::vector<std::string>& screen, unsigned rows) {
  bios_set_mode(machine, 0x03);
  bios_set_text_rows(machine, rows);
  machine.place_routine(kBiosKeyboardRoutine, [&machine] { bios_keyboard_routine(machine); });
  dos_set_interrupt_vector(machine, kKeyboardVector, kBiosKeyboardRoutine);
  machine.write_low_word(kKeyboardBufferHead, kKeyboardBufferStart - 0x400);
  machine.write_low_word(kKeyboardBufferTail, kKeyboardBufferStart - 0x400);
  // The height is read back from the BIOS data area, so text and cursor follow the mode as set,
  // not the requested `rows`.
  const unsigned screen_rows = machine.read_low(bda::kRowsMinusOne) + 1u;
  const std::size_t shown = std::min<std::size_t>(screen.size(), screen_rows);
  for (std::size_t row = 0; row < shown; ++row) {
    const std::string& line = screen[row];
    for (std::size_t column = 0; column < std::min<std::size_t>(line.size(), 80); ++column) {
      // Characters sit at every second address of plane 0; row 1, column 2 is 164. Attributes are
      // left alone.
      machine.vga().plane(0, static_cast<std::uint32_t>(row * 160 + column * 2)) =
          static_cast<std::uint8_t>(line[column]);
    }
  }
  // A full screen leaves no line below the text, so the cursor stays on the last row.
  const auto cursor_row = static_cast<std::uint8_t>(std::min<std::size_t>(shown, screen_rows - 1));
  machine.write_low_word(bda::kCursorPositions, static_cast<std::uint16_t>(cursor_row << 8));
  // The CRTC counts characters, not bytes: row 4 gives 320, split into 01h and 40h.
  const auto location = static_cast<std::uint16_t>(cursor_row * 80);
  machine.vga().crtc[kCrtcCursorHigh] = static_cast<std::uint8_t>(location >> 8);
  machine.vga().crtc[kCrtcCursorLow] = static_cast<std::uint8_t>(location);
  return {prompt_of(std::span(screen).first(shown))};
}

void dos_return_to_shell(SoftwarePc& machine, const DosShell& shell) {
  bios_teletype(machine, '\r');
  bios_teletype(machine, '\n');
  for (const char c : shell.prompt) bios_teletype(machine, static_cast<std::uint8_t>(c));
}

void dos_wait_at_prompt(SoftwarePc& machine) {
  // Only an exception out of advance_to ends this loop.
  for (;;) machine.advance_to(retrace_start(machine.frames_displayed()));
}

std::vector<std::string> default_dos_screen() {
  return {
      "",
      "C:\\>cd \\INTROS",
      "",
      "C:\\INTROS>unchained",
  };
}

}  // namespace unchained::platform
