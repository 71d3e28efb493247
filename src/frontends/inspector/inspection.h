#pragma once
// The inspector as a front-end's picture of each frame (--inspect): it
// holds the views of the machine and the program a run attaches, and
// composes the inspector's picture (inspector_view.h) from them. The window
// adds what the pointer hovers over and a line about its time control.

#include <optional>
#include <string>

#include "frontends/common/frame_picture.h"

namespace unchained::frontends::inspector {

class Inspection final : public FramePicture {
 public:
  void attach(const platform::SoftwarePc& machine, const Intro& intro) override;
  void compose(const platform::DisplayFrame& frame, const platform::RgbImage& display,
               platform::RgbImage& out) override;

  void set_hovered_dac(std::optional<unsigned> entry) { hovered_dac_ = entry; }
  void set_status(std::string status) { status_ = std::move(status); }

 private:
  const platform::SoftwarePc* machine_ = nullptr;
  const Intro* intro_ = nullptr;
  std::optional<unsigned> hovered_dac_;
  std::string status_;
};

}  // namespace unchained::frontends::inspector
