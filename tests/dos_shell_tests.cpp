// COMMAND.COM around the program: the prompt it shows again once the
// program has ended, on the screen and never in the program's output, and
// its wait there, one display frame after another, until the front-end
// stops it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/bios_data_area.h"
#include "platform/dos.h"
#include "platform/pc_operations.h"
#include "platform/vga/display_frame.h"

namespace unchained::platform {
namespace {

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// A row of the text screen as it shows, without its trailing blanks.
std::string row_text(const TextScreen& screen, int row) {
  // On a row of blanks the search finds nothing and returns npos; adding 1 wraps it to 0, so the
  // result is an empty string.
  std::string text;
  for (const TextCell& cell : screen.row(row)) text += static_cast<char>(cell.character);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Only the rows listed are compared. Rows and columns count from 0, and the cursor is expected
// right behind the prompt, so its column is the prompt's length.
struct ShellCase {
  const char* what;
  std::vector<std::string> start_screen;
  bool text_mode_set;  // the program set mode 3 before printing, as after the show
  std::string output;  // what the program printed through DOS
  std::vector<std::pair<int, std::string>> rows;
  int cursor_row;
  int cursor_column;
};

TEST(DosShellTest, ThePromptComesBackOnANewLineWithTheCursorAfterIt) {
  // Printed on a cleared screen, these lines fill rows 0 to 23 and leave the cursor on row 24, the
  // last. The new line before the prompt then scrolls everything up by one, which leaves 23 rows
  // of x, an empty row and the prompt.
  std::string many_lines;
  for (int i = 0; i < 24; ++i) many_lines += "x\n\r";
  // In each case the prompt goes to the row after the cursor's, at column 0. Output that ended its
  // own line therefore leaves an empty row above the prompt, while "done" on row 1 puts it on row
  // 2 with none.
  const std::vector<ShellCase> cases = {
      {"the report after mode 3: a line left free, then the prompt the program was started from",
       default_dos_screen(),
       true,
       "la00003\n\r----\n\r",
       {{0, "la00003"}, {1, "----"}, {2, ""}, {3, "C:\\INTROS>"}, {4, ""}},
       3,
       10},
      {"a message added to the start screen, as the no-VGA exit prints it",
       default_dos_screen(),
       false,
       "\n\r\rSORRY!\n\r",
       {{1, "C:\\>cd \\INTROS"}, {3, "C:\\INTROS>unchained"}, {4, ""}, {5, "SORRY!"}, {6, ""}, {7, "C:\\INTROS>"}},
       7,
       10},
      {"output that does not end its line: the prompt still starts a new one",
       {"A:\\GAMES>run"},
       false,
       "done",
       {{0, "A:\\GAMES>run"}, {1, "done"}, {2, "A:\\GAMES>"}},
       2,
       9},
      {"the prompt of the last line that has one",
       {"C:\\>cd \\GAMES", "C:\\GAMES>play", "Loading..."},
       false,
       "",
       {{2, "Loading..."}, {3, ""}, {4, "C:\\GAMES>"}},
       4,
       9},
      {"no prompt on the start screen: the root of drive C",
       {"hello", "world"},
       false,
       "",
       {{0, "hello"}, {1, "world"}, {2, ""}, {3, "C:\\>"}},
       3,
       4},
      {"an empty start screen", {}, false, "", {{0, ""}, {1, "C:\\>"}}, 1, 4},
      {"a full screen scrolls up for the prompt",
       default_dos_screen(),
       true,
       many_lines,
       {{0, "x"}, {22, "x"}, {23, ""}, {24, "C:\\INTROS>"}},
       24,
       10},
  };
  for (const ShellCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared before the machine, whose console callback appends to it by reference.
    std::string console;
    SoftwarePc machine({.console = [&console](std::string_view bytes) { console.append(bytes); }});
    PcOperations pc(machine);
    // The shell is made from the start screen before anything can clear it, so the prompt's
    // directory is still known after a mode set.
    const DosShell shell = start_dos_session(machine, c.start_screen);
    // This comes before the output because setting the mode clears the screen and puts the cursor
    // at row 0, where the first case expects its report.
    if (c.text_mode_set) pc.vga_set_mode(0x03);
    // DOS prints up to the dollar sign and not the sign itself, so it is added here and is absent
    // from the expected console text.
    const std::vector<std::uint8_t> text = bytes_of(c.output + "$");
    pc.print_dollar_string(text);
    dos_return_to_shell(machine, shell);

    EXPECT_EQ(console, c.output) << "the prompt is on the screen only";
    const DisplayFrame frame(machine.vga(), 0);
    const TextScreen& screen = frame.text_screen();
    for (const auto& [row, expected] : c.rows) EXPECT_EQ(row_text(screen, row), expected) << "row " << row;
    EXPECT_EQ(screen.cursor().row, c.cursor_row);
    EXPECT_EQ(screen.cursor().column, c.cursor_column);
    // The BIOS keeps the cursor with the row in the high byte and the column in the low one: row
    // 3, column 10 is 0x030A. It must agree with the cursor on the screen.
    EXPECT_EQ(machine.read_low_word(bda::kCursorPositions), (c.cursor_row << 8) | c.cursor_column);
  }
}

// Stops the wait at the prompt after `frames` frames, watching each.
class PromptWatcher final : public FrameSink {
 public:
  explicit PromptWatcher(std::uint64_t frames) : frames_(frames) {}

  void on_display_frame(const DisplayFrame& frame, KeyboardLine& keyboard) override {
    // Frame numbers go on from whatever the machine ran before, so the watcher counts from the
    // first one it sees.
    if (first_ == ~std::uint64_t{0}) first_ = frame.number();
    numbers.push_back(frame.number());
    const TextCursor& cursor = frame.text_screen().cursor();
    cursor_shown.push_back(cursor.shown);
    cursor_at.emplace_back(cursor.row, cursor.column);
    if (frame.number() == first_ + 2) keyboard.send(0x1E);  // A, pressed at the prompt
    // Thrown after the frame is recorded, so the last frame is in the lists too. Starting at frame
    // 5 with 48 frames, it is thrown in frame 52, and leaves the wait through the machine that
    // called the sink.
    if (frame.number() + 1 == first_ + frames_) throw HostStop{7};
  }

  std::vector<std::uint64_t> numbers;
  std::vector<bool> cursor_shown;
  std::vector<std::pair<int, int>> cursor_at;

 private:
  std::uint64_t frames_;
  // All bits set means that no frame has been seen yet; 0 would not do, as it is a valid frame
  // number.
  std::uint64_t first_ = ~std::uint64_t{0};
};

TEST(DosShellTest, AtThePromptThePcRunsOnFrameByFrameWithTheCursorBlinkingUntilTheFrontEndStopsIt) {
  SoftwarePc machine;
  PcOperations pc(machine);
  const DosShell shell = start_dos_session(machine, default_dos_screen());
  // One tick before retrace 5, frames 0 to 4 are over, so the watcher's numbers are expected to
  // start at 5.
  machine.advance_to(retrace_start(5) - 1);  // the program ran for five frames
  pc.vga_set_mode(0x03);
  dos_return_to_shell(machine, shell);

  PromptWatcher watcher(48);
  machine.set_frame_sink(&watcher);
  // Read before the wait, because the key is pressed during it. A key takes two bytes in the
  // buffer, a character and a scan code, so one press moves the tail by 2.
  const std::uint16_t buffer_tail = machine.read_low_word(0x41C);
  try {
    dos_wait_at_prompt(machine);
  } catch (const HostStop& stop) {
    EXPECT_EQ(stop.exit_code, 7);
  }
  ASSERT_EQ(watcher.numbers.size(), 48u);
  for (std::size_t i = 0; i < watcher.numbers.size(); ++i) {
    EXPECT_EQ(watcher.numbers[i], 5 + i) << "every retrace from the end on, none skipped";
    // Mode 3 left the cursor at the top, the new line took it to row 1, and the prompt C:\INTROS>
    // is ten characters long.
    EXPECT_EQ(watcher.cursor_at[i], std::make_pair(1, 10)) << "after the prompt, in every frame";
  }
  // The cursor blinks: on and off in turns of eight frames.
  std::size_t changes = 0;
  for (std::size_t i = 1; i < watcher.cursor_shown.size(); ++i)
    changes += watcher.cursor_shown[i] != watcher.cursor_shown[i - 1];
  // 48 frames are six turns of eight. Starting exactly with a turn they hold five changes, and
  // starting within one they hold six.
  EXPECT_GE(changes, 5u);
  EXPECT_LE(changes, 6u);
  EXPECT_EQ(machine.read_low_word(0x41C), buffer_tail + 2) << "the key waits in the BIOS keyboard buffer";
}

}  // namespace
}  // namespace unchained::platform
