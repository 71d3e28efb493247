#pragma once
// The window front-end (SDL2): real time at the display's 70.086 Hz, host
// keys turned into scan code set 1, the picture scaled to 4:3 in a
// resizable window. Closing the window ends the run with exit code 0.

#include <memory>
#include <stdexcept>
#include <string>

#include "frontends/frontend.h"
#include "frontends/wall_clock_pacer.h"

namespace unchained::frontends {

// No window could be opened (no display, no video driver).
struct WindowUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class WindowFrontEnd final : public FrontEnd {
 public:
  explicit WindowFrontEnd(const RunOptions& options);  // throws WindowUnavailable
  ~WindowFrontEnd() override;

 protected:
  void present(const platform::DisplayFrame& frame, platform::KeyboardLine& keyboard) override;

 private:
  struct Sdl;
  std::unique_ptr<Sdl> sdl_;
  WallClockPacer pacer_;
};

}  // namespace unchained::frontends
