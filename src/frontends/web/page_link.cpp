#include "frontends/web/page_link.h"

#include <emscripten/emscripten.h>

// Each call goes to Module.page, the object the page (or a test harness)
// set before starting a run. Their bodies are JavaScript.
// clang-format off

EM_JS(void, unchained_page_console, (const char* bytes, int length), {
  Module.page.console(HEAPU8.slice(bytes, bytes + length));
});

// Linked as an asynchronous import: the page calls wakeUp at once when the
// time has come, or later from its own loop, which resumes the run there.
EM_JS(void, unchained_page_wait, (double due_seconds), {
  return Asyncify.handleSleep(function(wakeUp) { Module.page.wait(due_seconds, wakeUp); });
});

EM_JS(int, unchained_page_take_keys, (double frame, unsigned char* into, int capacity), {
  return Module.page.takeKeys(frame, HEAPU8.subarray(into, into + capacity));
});

EM_JS(int, unchained_page_wants_frame, (double frame, double next_due_seconds), {
  return Module.page.wantsFrame(frame, next_due_seconds) ? 1 : 0;
});

EM_JS(void, unchained_page_show, (const void* rgba, int width, int height, double frame), {
  Module.page.show(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, frame);
});

EM_JS(void, unchained_page_show_inspector, (const void* rgba, int width, int height, double frame), {
  Module.page.showInspector(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, frame);
});

EM_JS(void, unchained_page_program_ended, (int exit_code), {
  Module.page.programEnded(exit_code);
});

EM_JS(void, unchained_page_show_unchanged, (double frame), {
  Module.page.showUnchanged(frame);
});

// clang-format on

namespace unchained::frontends::page {

void write_console(std::string_view bytes) { unchained_page_console(bytes.data(), static_cast<int>(bytes.size())); }

void wait_until(double due_seconds) { unchained_page_wait(due_seconds); }

std::size_t take_keys(std::uint64_t frame, std::span<std::uint8_t> into) {
  const int taken = unchained_page_take_keys(static_cast<double>(frame), into.data(), static_cast<int>(into.size()));
  return static_cast<std::size_t>(taken);
}

bool wants_frame(std::uint64_t frame, double next_due_seconds) {
  return unchained_page_wants_frame(static_cast<double>(frame), next_due_seconds) != 0;
}

void show(const std::uint32_t* rgba, int width, int height, std::uint64_t frame) {
  unchained_page_show(rgba, width, height, static_cast<double>(frame));
}

void show_inspector(const std::uint32_t* rgba, int width, int height, std::uint64_t frame) {
  unchained_page_show_inspector(rgba, width, height, static_cast<double>(frame));
}

void program_ended(int exit_code) { unchained_page_program_ended(exit_code); }

void show_unchanged(std::uint64_t frame) { unchained_page_show_unchanged(static_cast<double>(frame)); }

}  // namespace unchained::frontends::page
