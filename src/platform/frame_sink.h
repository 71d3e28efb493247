#pragma once
// The seam between the software PC and a front-end: at the start of every
// vertical retrace the PC hands the front-end the display frame, and the
// front-end may send key bytes, which enter the keyboard controller then.
// A front-end paces the run by taking its time here; it stops the run by
// throwing (see HostStop).

#include <cstdint>

#include "platform/vga/display_frame.h"

namespace unchained::platform {

class KeyboardLine {
 public:
  virtual ~KeyboardLine() = default;
  virtual void send(std::uint8_t scan_code_byte) = 0;
};

class FrameSink {
 public:
  virtual ~FrameSink() = default;
  virtual void on_display_frame(const DisplayFrame& frame, KeyboardLine& keyboard) = 0;
};

// Thrown by a front-end to end the run from inside the machine.
struct HostStop {
  int exit_code;
};

// Thrown by DOS's terminate: the program has ended with this code.
struct ProgramTerminated {
  int exit_code;
};

}  // namespace unchained::platform
