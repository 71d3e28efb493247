#pragma once
// The seam between the software PC and a front-end: at the start of every
// vertical retrace the PC hands the front-end the display frame, and the
// front-end may send key bytes. A front-end paces the run by taking its
// time here; it stops the run by throwing (see HostStop).
//
// The call comes from inside the PC, in the middle of firing the retrace,
// so the PC does nothing the front-end asks until the call has returned:
// key bytes sent on the KeyboardLine are held and enter the keyboard
// controller once the retrace has finished, at the retrace's virtual time,
// in the order sent. The frame shows the display start latched at that
// retrace; any interrupt routine the key bytes set off runs after the
// call, never inside it. A front-end must not call the PC otherwise from
// here (no clock, port or memory operation).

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

// Thrown by a front-end from on_display_frame to end the run from inside
// the machine (the --frames bound, a closed window). It passes through the
// PC, which drops the key bytes held for that call, and through the intro,
// to whoever started the machine (run_machine, frontends/common/machine_run.h),
// which catches it; the PC and the intro are then destroyed, never run on.
struct HostStop {
  int exit_code;
};

// Thrown by DOS's terminate: the program has ended with this code.
struct ProgramTerminated {
  int exit_code;
};

}  // namespace unchained::platform
