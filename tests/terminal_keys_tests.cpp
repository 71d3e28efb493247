// The terminal's input bytes as scan code set 1: legacy text and escape
// sequences typed (the make now, the break a tenth of a second of virtual
// time later), the kitty keyboard protocol's presses and releases, a lone
// Escape told from a sequence by the wait, and Ctrl+C kept for the host.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "frontends/terminal/terminal_key_feed.h"
#include "frontends/terminal/terminal_keys.h"

namespace unchained::frontends {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = KeyAction::Kind;

// Scan codes are timed in ticks of virtual time and the decoder in milliseconds, so the two clocks
// used below share no origin.
constexpr platform::Tick kStart = 1'000'000;
constexpr TerminalKeyDecoder::Millis kLater = 1000;  // past any Escape wait

// The terminal's answer to the protocol query: flags 1|2|4|8 in force.
constexpr const char* kProtocolOn = "\x1b[?15u";

// All the scan code bytes that `input`, read at once, sends: the makes at
// once, the breaks of typed keys when they come due.
Bytes scan_codes(const std::string& input, bool protocol = false) {
  // Two stages: the decoder turns bytes into key actions, and the feed turns those into scan
  // codes, remembering what is down and when it is due up.
  TerminalKeyDecoder decoder;
  ScanCodeFeed feed;
  std::vector<KeyAction> actions;
  // The reply has to come before the input, as it switches this decoder to the protocol. The
  // action it yields stays in the list, so the feed must send no bytes for it.
  if (protocol) decoder.feed(kProtocolOn, 0, actions);
  decoder.feed(input, 0, actions);
  // Without this a trailing lone Escape would stay pending in the decoder and send nothing.
  decoder.expire(kLater, actions);
  Bytes out;
  // Every action is applied at the same tick, so a key typed twice falls within its own hold: two
  // Escapes give 01 01 and then a single 81.
  for (const KeyAction& a : actions) feed.apply(a, kStart, out);
  // The hold is inclusive: a break is due at exactly kTypedHold after its make. Keys released by
  // the protocol have sent theirs already.
  feed.release_due(kStart + ScanCodeFeed::kTypedHold, out);
  return out;
}

// In `expected` a break is the make with bit 7 set, 0x01 giving 0x81, and an extended key has 0xE0
// before both its make and its break.
struct Case {
  const char* name;
  std::string input;
  Bytes expected;
};
// GoogleTest finds this by argument-dependent lookup and shows the name in place of the struct's
// raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
// GoogleTest takes only letters, digits and underscores here, so "Ctrl+arrow" becomes Ctrl_arrow.
// Names within one table must still differ after the replacement.
std::string test_name(const ::testing::TestParamInfo<Case>& info) {
  std::string name;
  for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

class LegacyInput : public ::testing::TestWithParam<Case> {};

TEST_P(LegacyInput, SendsTheKeysMakeAndLaterItsBreak) {
  EXPECT_EQ(scan_codes(GetParam().input), GetParam().expected) << GetParam().name;
}

// Modifiers go down before the key and come up after it. Ctrl+W arrives as the single byte 0x17
// and sends 1D 11, then 91 9D. In "\x1b[1;5C" the 5 is one plus the Ctrl bit, 4. Rows with an
// empty list show that unknown text and terminal replies are swallowed whole, with no stray key
// left from their bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, LegacyInput,
    ::testing::Values(Case{"lone Escape", "\x1b", {0x01, 0x81}},
                      Case{"Escape twice within the hold: a typematic repeat", "\x1b\x1b", {0x01, 0x01, 0x81}},
                      Case{"Space", " ", {0x39, 0xB9}}, Case{"plus goes to the keypad", "+", {0x4E, 0xCE}},
                      Case{"minus goes to the keypad", "-", {0x4A, 0xCA}},
                      Case{"Ctrl+W: modifier, letter, then both breaks", "\x17", {0x1D, 0x11, 0x91, 0x9D}},
                      Case{"a letter", "q", {0x10, 0x90}}, Case{"a capital: with shift", "Q", {0x2A, 0x10, 0x90, 0xAA}},
                      Case{"a digit", "0", {0x0B, 0x8B}}, Case{"Enter", "\r", {0x1C, 0x9C}},
                      Case{"Backspace", "\x7f", {0x0E, 0x8E}}, Case{"Alt+x", "\x1bx", {0x38, 0x2D, 0xAD, 0xB8}},
                      Case{"arrow up, extended", "\x1b[A", {0xE0, 0x48, 0xE0, 0xC8}},
                      Case{"arrow in cursor key mode", "\x1bOD", {0xE0, 0x4B, 0xE0, 0xCB}},
                      Case{"Ctrl+arrow", "\x1b[1;5C", {0x1D, 0xE0, 0x4D, 0xE0, 0xCD, 0x9D}},
                      Case{"keypad plus in application mode", "\x1bOk", {0x4E, 0xCE}},
                      Case{"keypad minus in application mode", "\x1bOm", {0x4A, 0xCA}},
                      Case{"F5", "\x1b[15~", {0x3F, 0xBF}}, Case{"Delete", "\x1b[3~", {0xE0, 0x53, 0xE0, 0xD3}},
                      Case{"back tab", "\x1b[Z", {0x2A, 0x0F, 0x8F, 0xAA}},
                      Case{"text no PC key types", "\xc3\xa9\xe2\x82\xac", {}},
                      Case{"a status reply is no key", "\x1b[0n", {}},
                      Case{"device attributes are no key", "\x1b[?62;22c", {}}),
    test_name);

class ProtocolInput : public ::testing::TestWithParam<Case> {};

TEST_P(ProtocolInput, SendsMakesAndBreaksAsReported) {
  EXPECT_EQ(scan_codes(GetParam().input, true), GetParam().expected) << GetParam().name;
}

// The parameter after the key's code is one plus the modifier bits, and after its colon comes the
// event: 2 a repeat, 3 a release, none a press. So "119;5:3" is W released with Ctrl. A Ctrl seen
// only as a flag is pressed and released around its key, while one reported as a key keeps its own
// order, as in 1D 11 9D 91. In "1094::119" the third field, w, decides the scan code.
INSTANTIATE_TEST_SUITE_P(
    Table, ProtocolInput,
    ::testing::Values(
        Case{"Escape press and release", "\x1b[27u\x1b[27;1:3u", {0x01, 0x81}},
        Case{"Escape held: typematic makes", "\x1b[27u\x1b[27;1:2u\x1b[27;1:2u\x1b[27;1:3u", {0x01, 0x01, 0x01, 0x81}},
        Case{"Space", "\x1b[32u\x1b[32;1:3u", {0x39, 0xB9}},
        Case{"keypad plus", "\x1b[57413u\x1b[57413;1:3u", {0x4E, 0xCE}},
        Case{"keypad minus", "\x1b[57412u\x1b[57412;1:3u", {0x4A, 0xCA}},
        Case{"the main row's minus stays itself", "\x1b[45u\x1b[45;1:3u", {0x0C, 0x8C}},
        Case{"Ctrl reported as a key, then W",
             "\x1b[57442;5u\x1b[119;5u\x1b[119;5:3u\x1b[57442;1:3u",
             {0x1D, 0x11, 0x91, 0x9D}},
        Case{"Ctrl only as a flag on W", "\x1b[119;5u\x1b[119;5:3u", {0x1D, 0x11, 0x91, 0x9D}},
        Case{"released in another order",
             "\x1b[57442;5u\x1b[119;5u\x1b[57442;5:3u\x1b[119;1:3u",
             {0x1D, 0x11, 0x9D, 0x91}},
        Case{"right control, extended", "\x1b[57448;5u\x1b[57448;1:3u", {0xE0, 0x1D, 0xE0, 0x9D}},
        Case{"the base layout key places the key", "\x1b[1094::119u\x1b[1094::119;1:3u", {0x11, 0x91}},
        Case{"arrow up, legacy form with event types", "\x1b[A\x1b[1;1:3A", {0xE0, 0x48, 0xE0, 0xC8}},
        Case{"F5 release", "\x1b[15~\x1b[15;1:3~", {0x3F, 0xBF}},
        Case{"text still sent as text is typed", "a", {0x1E, 0x9E}}),
    test_name);

TEST(TerminalKeyDecoderTest, ALoneEscapeWaitsForTheGapAndASequenceDoesNot) {
  TerminalKeyDecoder decoder;
  std::vector<KeyAction> actions;
  decoder.feed("\x1b", 100, actions);
  // One millisecond short of the wait, so the Escape must still be held back.
  decoder.expire(100 + TerminalKeyDecoder::kEscapeWait - 1, actions);
  EXPECT_TRUE(actions.empty()) << "still maybe a sequence";
  // The rest of a sequence in the next read, before the gap is up.
  decoder.feed("[B", 120, actions);
  // Long after the first byte, yet no Escape comes out: it was used up as the start of the
  // sequence, leaving the one arrow.
  decoder.expire(200, actions);
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0], (KeyAction{Kind::typed, PcKey::down, 0}));

  actions.clear();
  decoder.feed("\x1b", 300, actions);
  // At exactly kEscapeWait the Escape is given up as a key; the bound is inclusive.
  decoder.expire(300 + TerminalKeyDecoder::kEscapeWait, actions);
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0], (KeyAction{Kind::typed, PcKey::escape, 0}));
}

TEST(TerminalKeyDecoderTest, CtrlCAndCtrlZAreTheHosts) {
  struct HostKey {
    const char* input;
    Kind kind;
  };
  // 99 and 122 are c and z, and 5 is one plus the Ctrl bit. The plain byte 0x03 must interrupt
  // even while the protocol is in force.
  for (const HostKey& k : {HostKey{"\x03", Kind::interrupt}, HostKey{"\x1b[99;5u", Kind::interrupt},
                           HostKey{"\x1b[122;5u", Kind::suspend}}) {
    TerminalKeyDecoder decoder;
    std::vector<KeyAction> actions;
    decoder.feed(kProtocolOn, 0, actions);
    // Drops the action made by the protocol's reply, so that the count below is of the key alone.
    actions.clear();
    decoder.feed(k.input, 0, actions);
    ASSERT_EQ(actions.size(), 1u) << k.input;
    EXPECT_EQ(actions[0].kind, k.kind) << k.input;
  }
}

TEST(TerminalKeyDecoderTest, RepliesAreToldApartFromKeys) {
  TerminalKeyDecoder decoder;
  std::vector<KeyAction> actions;
  decoder.feed("\x1b[0n\x1b[?11u", 0, actions);
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[0].kind, Kind::status_reply);
  EXPECT_EQ(actions[1].kind, Kind::protocol);
  // A protocol reply carries its flags in `modifiers`: 11 is 1|2|8, and the 2 among them is what
  // makes the terminal report releases.
  EXPECT_EQ(actions[1].modifiers, 11);
  EXPECT_TRUE(decoder.reports_releases());

  TerminalKeyDecoder without;
  without.feed("\x1b[?1u", 0, actions);
  EXPECT_FALSE(without.reports_releases()) << "disambiguation alone reports no releases";
}

TEST(TerminalKeyDecoderTest, GraphicsAnswersAndDeviceAttributesAreNotKeys) {
  struct Answer {
    const char* input;
    std::vector<KeyAction> expected;
  };
  // A graphics reply carries kGraphicsOk in `modifiers` when the answer is OK and 0 for an error.
  // The letter after "\x1b[?6c" shows that decoding resumes right behind a reply. ESC and an
  // underscore open a graphics answer only with a G after them; before an x they are Alt+_, which
  // is the minus key with Shift and Alt.
  for (const Answer& a : {
           Answer{"\x1b_Gi=31;OK\x1b\\", {{Kind::graphics_reply, {}, kGraphicsOk}}},
           Answer{"\x1b_Gi=31;EINVAL:bad\x1b\\", {{Kind::graphics_reply, {}, 0}}},
           Answer{"\x1b_Gi=31;OK\x07", {{Kind::graphics_reply, {}, kGraphicsOk}}},  // ended by BEL
           Answer{"\x1b[?62;4;22c", {{Kind::device_attributes}}},
           Answer{"\x1b_Gi=31;OK\x1b\\\x1b[?6ca",
                  {{Kind::graphics_reply, {}, kGraphicsOk}, {Kind::device_attributes}, {Kind::typed, PcKey::a, 0}}},
           Answer{"\x1b_x", {{Kind::typed, PcKey::minus, kModShift | kModAlt}, {Kind::typed, PcKey::x, 0}}},  // Alt+_
       }) {
    TerminalKeyDecoder decoder;
    std::vector<KeyAction> actions;
    decoder.feed(a.input, 0, actions);
    EXPECT_EQ(actions, a.expected) << a.input;
  }
  // An answer in two reads.
  TerminalKeyDecoder decoder;
  std::vector<KeyAction> actions;
  // The unfinished answer is kept across reads and yields nothing until its terminator arrives.
  decoder.feed("\x1b_Gi=31;O", 0, actions);
  EXPECT_TRUE(actions.empty());
  decoder.feed("K\x1b\\", 10, actions);
  EXPECT_EQ(actions, (std::vector<KeyAction>{{Kind::graphics_reply, {}, kGraphicsOk}}));
}

TEST(ScanCodeFeedTest, ATypedKeyIsReleasedATenthOfASecondLater) {
  ScanCodeFeed feed;
  Bytes out;
  feed.apply({Kind::typed, PcKey::space, 0}, kStart, out);
  EXPECT_EQ(out, (Bytes{0x39}));
  feed.release_due(kStart + ScanCodeFeed::kTypedHold - 1, out);
  EXPECT_EQ(out, (Bytes{0x39})) << "not yet";
  feed.release_due(kStart + ScanCodeFeed::kTypedHold, out);
  EXPECT_EQ(out, (Bytes{0x39, 0xB9}));
  feed.release_due(kStart + 10 * ScanCodeFeed::kTypedHold, out);
  EXPECT_EQ(out, (Bytes{0x39, 0xB9})) << "released once";
}

TEST(ScanCodeFeedTest, TypingAgainWhileHeldRepeatsTheMakeAndKeepsItDown) {
  ScanCodeFeed feed;
  Bytes out;
  // Half a hold later, so the first deadline passes while the key should still be down. The second
  // make moves the deadline to `again` plus the hold.
  const platform::Tick again = kStart + ScanCodeFeed::kTypedHold / 2;
  feed.apply({Kind::typed, PcKey::a, 0}, kStart, out);
  feed.apply({Kind::typed, PcKey::a, 0}, again, out);
  feed.release_due(kStart + ScanCodeFeed::kTypedHold, out);
  EXPECT_EQ(out, (Bytes{0x1E, 0x1E})) << "held from the second time on";
  feed.release_due(again + ScanCodeFeed::kTypedHold, out);
  EXPECT_EQ(out, (Bytes{0x1E, 0x1E, 0x9E}));
}

TEST(ScanCodeFeedTest, EveryKeyDownCanBeLetGo) {
  ScanCodeFeed feed;
  Bytes out;
  feed.apply({Kind::press, PcKey::left_ctrl, 0}, kStart, out);
  // The Shift flag alone puts Shift down before the arrow, so it too has to be let go.
  feed.apply({Kind::press, PcKey::up, kModShift}, kStart, out);
  feed.apply({Kind::typed, PcKey::space, 0}, kStart, out);
  out.clear();
  feed.release_all(out);
  // Last down, first up: Space, the extended arrow, its Shift, then Ctrl. The typed Space goes up
  // without waiting for its hold.
  EXPECT_EQ(out, (Bytes{0xB9, 0xE0, 0xC8, 0xAA, 0x9D}));
  out.clear();
  feed.release_all(out);
  EXPECT_TRUE(out.empty()) << "nothing is down any more";
}

TEST(ScanCodeFeedTest, AnotherKeyReleasesTheOneHeldFirst) {
  ScanCodeFeed feed;
  Bytes out;
  feed.apply({Kind::typed, PcKey::w, kModCtrl}, kStart, out);
  // Only one tick later, far inside the hold. The first key and its Ctrl must come up before the
  // new make, or the program would see Ctrl+X.
  feed.apply({Kind::typed, PcKey::x, 0}, kStart + 1, out);
  EXPECT_EQ(out, (Bytes{0x1D, 0x11, 0x91, 0x9D, 0x2D})) << "the second key without the first's Ctrl";
}

}  // namespace
}  // namespace unchained::frontends
