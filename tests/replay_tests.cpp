// Time control by replay: stepping back from a frame of a live run re-runs
// a fresh machine from the start with the same options and the same key
// bytes, the scripted ones and those the front-end sent itself, and gives
// the frame the live run showed: the same pixels, the same inspector
// picture, the same state of the program. So also after the program's
// end, at DOS's prompt.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontends/common/frontend.h"
#include "frontends/common/machine_run.h"
#include "frontends/common/replay.h"
#include "frontends/inspector/inspection.h"

namespace unchained::frontends {
namespace {

constexpr std::uint8_t kKeypadPlus = 0x4E;
constexpr std::uint8_t kBreak = 0x80;

// A live run that sends keys of its own as the window does, keeps what it
// showed one frame before `back_from`, and at `back_from` steps back one
// frame by replay.
class SteppingFrontEnd final : public FrontEnd {
 public:
  SteppingFrontEnd(const RunOptions& options, std::vector<ScriptedKey> own_keys, std::uint64_t back_from)
      : FrontEnd(options), log_(options.keys), own_keys_(std::move(own_keys)), back_from_(back_from) {}

  std::optional<ReplayedFrame> forward;
  std::optional<ReplayedFrame> back;

 protected:
  void present(const platform::DisplayFrame& frame, platform::KeyboardLine& keyboard) override {
    for (const ScriptedKey& key : own_keys_) {
      if (key.frame != frame.number()) continue;
      keyboard.send(key.byte);
      log_.sent(key.frame, key.byte);
    }
    if (frame.number() + 1 == back_from_) {
      ReplayedFrame& f = forward.emplace();
      f.number = frame.number();
      f.display = pixels(frame);
      f.picture = output_pixels(frame);
      f.state = intro()->view().state;
      f.keys = intro()->view().keys;
    }
    if (frame.number() == back_from_) {
      inspector::Inspection replay_picture;
      back = replay_frame(options(), log_.keys(), back_from_ - 1, &replay_picture);
      throw platform::HostStop{0};
    }
  }
  Tail tail() const override { return {.frames = 400, .until_key = false}; }

 private:
  KeyLog log_;
  std::vector<ScriptedKey> own_keys_;
  std::uint64_t back_from_;
};

void expect_same_state(const ShowState& a, const ShowState& b) {
  EXPECT_EQ(a.FadeLevel, b.FadeLevel);
  EXPECT_EQ(a.bar_spacing, b.bar_spacing);
  EXPECT_EQ(a.page_toggle, b.page_toggle);
  EXPECT_EQ(a.back_page_offset, b.back_page_offset);
  EXPECT_TRUE(std::equal(a.scroll_text.begin(), a.scroll_text.end(), b.scroll_text.begin(), b.scroll_text.end()));
  EXPECT_TRUE(std::equal(a.exit_message.begin(), a.exit_message.end(), b.exit_message.begin(), b.exit_message.end()));
  EXPECT_EQ(a.text_pointer, b.text_pointer);
  EXPECT_EQ(a.text_restart, b.text_restart);
  EXPECT_EQ(a.ScrollPosition, b.ScrollPosition);
  EXPECT_EQ(a.glyph_countdown, b.glyph_countdown);
  EXPECT_TRUE(a.ScrollStrip == b.ScrollStrip);
  EXPECT_EQ(a.ripple_index, b.ripple_index);
  EXPECT_EQ(a.ripple_countdown, b.ripple_countdown);
  EXPECT_EQ(a.bar_phase, b.bar_phase);
  EXPECT_TRUE(a.WorkingPalette == b.WorkingPalette);
}

struct Case {
  const char* what;
  std::vector<ScriptedKey> scripted;
  std::vector<ScriptedKey> own;  // sent by the front-end, as the window's keys
  std::uint64_t back_from;
  std::uint8_t bar_spacing;  // at the frame stepped back to: both kinds of key were replayed
  bool text;                 // the frame is a text screen's (DOS's prompt)
};

TEST(ReplayTest, SteppingBackGivesTheFrameAndTheStateTheForwardRunHad) {
  const std::vector<Case> cases = {
      {"in the show",
       {{0, 0x81}, {200, kKeypadPlus}, {201, kKeypadPlus | kBreak}},
       {{450, kKeypadPlus}, {452, kKeypadPlus | kBreak}},
       600,
       8,
       false},
      {"at DOS's prompt after the program's end",
       {{0, 0x81}, {230, 0x01}, {231, 0x81}},
       {{180, kKeypadPlus}, {181, kKeypadPlus | kBreak}},
       420,
       6,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunOptions options;
    options.headless = true;
    options.keys = c.scripted;
    SteppingFrontEnd live(options, c.own, c.back_from);
    live.show_picture(std::make_unique<inspector::Inspection>());
    run_machine(options, {}, live);
    ASSERT_TRUE(live.forward.has_value());
    ASSERT_TRUE(live.back.has_value()) << "the replay never reached frame " << c.back_from - 1;
    EXPECT_EQ(live.back->number, c.back_from - 1);
    EXPECT_EQ(live.back->display.width, live.forward->display.width);
    EXPECT_EQ(live.back->display.width == platform::kTextWidth, c.text);
    EXPECT_TRUE(live.back->display.pixels == live.forward->display.pixels) << "the frame's pixels";
    EXPECT_TRUE(live.back->picture.pixels == live.forward->picture.pixels) << "the inspector's picture";
    EXPECT_FALSE(live.back->picture.pixels.empty());
    expect_same_state(live.back->state, live.forward->state);
    EXPECT_EQ(live.back->state.bar_spacing, c.bar_spacing);
    for (std::size_t k = 0; k < live.back->keys.size(); ++k) {
      EXPECT_EQ(live.back->keys[k].pressed, live.forward->keys[k].pressed) << "key " << k;
      EXPECT_EQ(live.back->keys[k].seen, live.forward->keys[k].seen) << "key " << k;
    }
  }
}

TEST(ReplayTest, TheKeyLogPutsTheScriptedBytesOfAFrameBeforeTheFrontEndsOwn) {
  KeyLog log({{5, 0x01}, {9, 0x81}});
  log.sent(3, 0x39);
  log.sent(5, 0xB9);
  log.sent(9, 0x4E);
  const std::vector<ScriptedKey> keys = log.keys();
  std::vector<std::pair<std::uint64_t, std::uint8_t>> got;
  for (const ScriptedKey& k : keys) got.emplace_back(k.frame, k.byte);
  EXPECT_EQ(got, (std::vector<std::pair<std::uint64_t, std::uint8_t>>{
                     {3, 0x39}, {5, 0x01}, {5, 0xB9}, {9, 0x81}, {9, 0x4E}}));
}

}  // namespace
}  // namespace unchained::frontends
