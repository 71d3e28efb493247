#pragma once
// The page's side of the run, as the run calls it: console bytes out, the
// pacing wait (where the PC yields to the page), the page's key bytes in,
// the frames the page shows and the inspector's pictures of them. Defined
// in JavaScript (page_link.cpp); the page or a test harness supplies the
// object they call.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace unchained::frontends::page {

// The program's console bytes, as they come.
void write_console(std::string_view bytes);

// Returns once the page's clock has reached `due_seconds` of virtual time;
// meanwhile the page runs (draws, takes keys). At once if it is past.
void wait_until(double due_seconds);

// The key bytes the page has queued since the last call, at most
// into.size(); their count. They enter the PC at display frame `frame`.
std::size_t take_keys(std::uint64_t frame, std::span<std::uint8_t> into);

// Whether display frame `frame` is to be drawn: not if the next one,
// due at `next_due_seconds`, is due already and would replace it unseen.
bool wants_frame(std::uint64_t frame, double next_due_seconds);

// A frame to show: `width` x `height` pixels, bytes R, G, B, A each,
// valid only during the call.
void show(const std::uint32_t* rgba, int width, int height, std::uint64_t frame);

// The inspector's picture of frame `frame`, as show() takes a frame.
void show_inspector(const std::uint32_t* rgba, int width, int height, std::uint64_t frame);

// The program has ended with `exit_code`; DOS shows its prompt.
void program_ended(int exit_code);

// Frame `frame` is to be shown, and its pixels are those of the last one
// shown: nothing to draw.
void show_unchanged(std::uint64_t frame);

}  // namespace unchained::frontends::page
