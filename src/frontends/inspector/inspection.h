#pragma once
// The inspector as a front-end's picture of each frame (--inspect): it
// captures what the inspector shows at each frame's hand-over and composes
// its picture (inspector_view.h). The window adds what the pointer hovers over and a
// line about its time control, and composes again as they change.

#include <optional>
#include <string>

#include "frontends/common/frame_picture.h"
#include "frontends/inspector/inspector_view.h"

namespace unchained::frontends::inspector {

class Inspection final : public FramePicture {
 public:
  void capture(const platform::DisplayFrame& frame, const platform::RgbImage& display,
               const platform::SoftwarePc& machine, const Intro& intro) override;
  void compose(platform::RgbImage& out) override;

  void set_hovered_dac(std::optional<unsigned> entry) { hovered_dac_ = entry; }
  void set_status(std::string status) { status_ = std::move(status); }
  // Pictures composed by several inspections into the same storage must
  // share one memo of what that storage shows.
  void share_memo_of(Inspection& other) { memo_ = other.memo_; }
  // Whether the capture held is frame `n`'s.
  bool holds(std::uint64_t n) const { return captured_ && capture_.frame == n; }

 private:
  InspectorCapture capture_;
  PictureMemo own_memo_;
  PictureMemo* memo_ = &own_memo_;
  bool captured_ = false;
  std::optional<unsigned> hovered_dac_;
  std::string status_;
};

}  // namespace unchained::frontends::inspector
