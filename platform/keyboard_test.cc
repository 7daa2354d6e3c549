/*
 * Tests the keyboard from the byte decoder up: a table of complete terminal sequences, partial
 * sequences under both MoreInput settings, the scripted keyboard's playback order and end, and
 * read_line's echo on a silent Console. The terminal keyboard is checked on a pipe, which must
 * fault, and on a pseudo-terminal, where the slave side is the keyboard's fd and the master side
 * types into it. The pseudo-terminal tests also check that raw mode is set on the first poll,
 * undone when the keyboard is destroyed, and that a hang-up ends input with a fault.
 */
#include "platform/keyboard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/fault.h"

namespace vk {
namespace {

// One expectation for decode_key: the bytes given, how many it must consume, and the key it must
// yield (nullopt for a sequence consumed without a key).
struct DecodeCase {
  std::string bytes;
  size_t used;
  std::optional<Key> key;
};

TEST(KeyboardDecode, TerminalSequencesGiveDosKeys) {
  const std::vector<DecodeCase> cases = {
      {"a", 1, Key{'a', false}},
      {";", 1, Key{';', false}},
      {"\t", 1, keys::kTab},
      {"\r", 1, keys::kEnter},
      {"\n", 1, keys::kEnter},
      {"\x08", 1, keys::kBackspace},
      {"\x7f", 1, keys::kBackspace},
      {"\x04", 1, Key{4, false}},
      {"\x1bOP", 3, keys::kF1},
      {"\x1bOQ", 3, keys::kF2},
      {"\x1bOR", 3, keys::kF3},
      {"\x1bOS", 3, keys::kF4},
      {"\x1b[11~", 5, keys::kF1},
      {"\x1b[12~", 5, keys::kF2},
      {"\x1b[14~", 5, keys::kF4},
      {"\x1b[15~", 5, keys::kF5},
      {"\x1b[17~", 5, Key{64, true}},
      {"\x1b[18~", 5, Key{65, true}},
      {"\x1b[19~", 5, Key{66, true}},
      {"\x1b[20~", 5, Key{67, true}},
      {"\x1b[21~", 5, keys::kF10},
      {"\x1b[[A", 4, keys::kF1},
      {"\x1b[[E", 4, keys::kF5},
      {"\x1b[A", 3, keys::kUp},
      {"\x1b[B", 3, keys::kDown},
      {"\x1b[C", 3, keys::kRight},
      {"\x1b[D", 3, keys::kLeft},
      {"\x1bOA", 3, keys::kUp},
      {"\x1bOD", 3, keys::kLeft},
      {"\x1b[H", 3, keys::kHome},
      {"\x1b[F", 3, keys::kEnd},
      {"\x1bOH", 3, keys::kHome},
      {"\x1bOF", 3, keys::kEnd},
      {"\x1b[1~", 4, keys::kHome},
      {"\x1b[7~", 4, keys::kHome},
      {"\x1b[4~", 4, keys::kEnd},
      {"\x1b[8~", 4, keys::kEnd},
      {"\x1b[2~", 4, keys::kIns},
      {"\x1b[3~", 4, keys::kDel},
      {"\x1b[5~", 4, keys::kPgUp},
      {"\x1b[6~", 4, keys::kPgDn},
      {"\x1b[1;5C", 6, keys::kRight},  // Ctrl-Right: the modifier is dropped
      {"\x1b[3;2~", 6, keys::kDel},
      {"\x1bOM", 3, keys::kEnter},
      {"\x1b[23~", 5, keys::kF11},
      {"\x1b[24~", 5, keys::kF12},
      {"\x1b[25~", 5, std::nullopt},  // F13: no key of the editor
      {"\x1b[200~", 6, std::nullopt},
      {"\x1b[?1;2c", 7, std::nullopt},
      {"\x1bx", 1, keys::kEscape},
      {"\xc3\xa9", 2, Key{130, false}},      // é
      {"\xe2\x96\x91", 3, Key{176, false}},  // ░
      {"\xe2\x82\xac", 3, std::nullopt},     // € has no code page 437 form
      {"\xff", 1, Key{255, false}},          // not UTF-8: the byte itself
      {"A\x1b[A", 1, Key{'A', false}},
  };
  // MayFollow is used so that every sequence here must be complete on its own; only the first key
  // counts, so "\x1bx" yields Escape with used 1 and "A\x1b[A" yields 'A' with used 1.
  for (const DecodeCase& c : cases) {
    DecodedKey got = decode_key(c.bytes, MoreInput::MayFollow);
    EXPECT_EQ(got.used, c.used) << testing::PrintToString(c.bytes);
    EXPECT_EQ(got.key, c.key) << testing::PrintToString(c.bytes);
  }
}

// Under MayFollow each prefix asks for more bytes (used 0); under NoneWaiting it must consume
// something, e.g. "\x1b[1;5" runs out of bytes while scanning parameters and drops all 6, and
// "\xe2\x96" gives the lead byte 0xE2 alone.
TEST(KeyboardDecode, PartialSequencesWaitOnlyWhileMoreMayFollow) {
  const std::vector<std::string> partial = {"\x1b",  "\x1b[",  "\x1b[1", "\x1b[1;5",
                                            "\x1bO", "\x1b[[", "\xc3",   "\xe2\x96"};
  for (const std::string& bytes : partial) {
    EXPECT_EQ(decode_key(bytes, MoreInput::MayFollow).used, 0u) << testing::PrintToString(bytes);
    DecodedKey flushed = decode_key(bytes, MoreInput::NoneWaiting);
    EXPECT_GT(flushed.used, 0u) << testing::PrintToString(bytes);
  }
  EXPECT_EQ(decode_key("\x1b", MoreInput::NoneWaiting).key, keys::kEscape);
  // Empty input consumes nothing even when no more is coming, so a caller looping on `used` must
  // stop on empty input itself, as ScriptedKeyboard::type does.
  EXPECT_EQ(decode_key("", MoreInput::NoneWaiting).used, 0u);
}

// type() decodes three keys, pause() adds one empty poll and press() adds two F1s, so the seventh
// poll runs past the script and must throw.
TEST(ScriptedKeyboard, PlaysTypedBytesAndPressedKeysThenEnds) {
  Console console(ConsoleOutput::Silent);
  ScriptedKeyboard keyboard(console);
  keyboard.type("a\x1b[A\r").pause().press(keys::kF1, 2);
  EXPECT_EQ(keyboard.poll(), (Key{'a', false}));
  EXPECT_EQ(keyboard.poll(), keys::kUp);
  EXPECT_EQ(keyboard.poll(), keys::kEnter);
  EXPECT_EQ(keyboard.poll(), std::nullopt);
  EXPECT_EQ(keyboard.poll(), keys::kF1);
  EXPECT_EQ(keyboard.poll(), keys::kF1);
  try {
    keyboard.poll();
    FAIL() << "a poll past the script must fault";
  } catch (const Fault& fault) {
    EXPECT_EQ(std::string(fault.what()), kInputEnded);
  }
}

// Backspace takes back 'x' and blanks its cell, the extended Left key and the empty poll are
// ignored, and " y " follows; the prompt ends at column 18, so four echoed characters leave the
// cursor at 22 in the colours set beforehand.
TEST(KeyboardReadLine, EchoesAtTheCursorAndTakesBackBackspace) {
  Console console(ConsoleOutput::Silent);
  console.set_colour(15, 1);
  console.locate(22, 10);
  console.print("Answer? ");
  ScriptedKeyboard keyboard(console);
  keyboard.type("nx\x7f").press(keys::kLeft).pause().type(" y \r");
  EXPECT_EQ(keyboard.read_line(), "n y ");
  EXPECT_EQ(console.row_text(22).substr(9, 12), "Answer? n y ");
  EXPECT_EQ(console.cell(22, 18).ch, 'n');
  EXPECT_EQ(console.cell(22, 18).fg, 15);
  EXPECT_EQ(console.cell(22, 18).bg, 1);
  EXPECT_EQ(console.row(), 22);
  EXPECT_EQ(console.col(), 22);
}

// Echo starts at column 78: 'a' and 'b' fill two cells, then the cursor sits at Screen::kCols and
// "cd" are dropped, so the row never wraps.
TEST(KeyboardReadLine, StopsEchoingAtTheLastColumn) {
  Console console(ConsoleOutput::Silent);
  console.locate(24, 78);
  ScriptedKeyboard keyboard(console);
  keyboard.type("abcd\r");
  EXPECT_EQ(keyboard.read_line(), "ab");
  EXPECT_EQ(console.row_text(24).substr(77), "ab ");
  EXPECT_EQ(console.row(), 24);
}

TEST(TerminalKeyboard, FaultsWithoutATerminal) {
  Console console(ConsoleOutput::Silent);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  TerminalKeyboard keyboard(console, fds[0]);
  try {
    keyboard.poll();
    FAIL() << "a pipe is no keyboard";
  } catch (const Fault& fault) {
    EXPECT_EQ(std::string(fault.what()), kNoTerminal);
  }
  close(fds[0]);
  close(fds[1]);
}

// before_ holds the slave's settings before any keyboard touches it, for comparison once the
// keyboard is gone.
class TerminalKeyboardPty : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(tcgetattr(slave_, &before_), 0);
  }
  void TearDown() override {
    // The hang-up test closes master_ itself and sets it to -1, so it is closed here only when
    // still open.
    if (master_ >= 0) close(master_);
    close(slave_);
  }
  void send(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Polls until a key comes, within a bounded number of tries.
  std::optional<Key> next(Keyboard& keyboard) {
    // poll() may come back empty after its short wait even with bytes on the way, so a key is
    // awaited over up to 100 polls rather than one.
    for (int tries = 0; tries < 100; ++tries)
      if (std::optional<Key> key = keyboard.poll()) return key;
    return std::nullopt;
  }
  int master_ = -1, slave_ = -1;
  termios before_{};
  Console console_{ConsoleOutput::Silent};
};

TEST_F(TerminalKeyboardPty, ReadsRawKeysAndRestoresTheTerminal) {
  {
    TerminalKeyboard keyboard(console_, slave_);
    EXPECT_EQ(keyboard.poll(), std::nullopt);  // nothing typed: a short wait, no key
    termios during;
    ASSERT_EQ(tcgetattr(slave_, &during), 0);
    EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(during.c_iflag & (ICRNL | IXON), 0u);

    send("q\x1b[21~\r\x1b");
    EXPECT_EQ(next(keyboard), (Key{'q', false}));
    EXPECT_EQ(next(keyboard), keys::kF10);
    EXPECT_EQ(next(keyboard), keys::kEnter);
    EXPECT_EQ(next(keyboard), keys::kEscape);  // a lone ESC once nothing follows it
    send("\xc3\xa9");
    EXPECT_EQ(next(keyboard), (Key{130, false}));
    // With no continuation byte arriving within the wait, the lone lead byte 0xC3 is given as a
    // key by itself.
    send("\xc3");  // a character's rest comes at once or never: the byte stands alone
    EXPECT_EQ(next(keyboard), (Key{0xC3, false}));
  }
  termios after;
  ASSERT_EQ(tcgetattr(slave_, &after), 0);
  EXPECT_EQ(after.c_lflag, before_.c_lflag);
  EXPECT_EQ(after.c_iflag, before_.c_iflag);
  EXPECT_EQ(after.c_cc[VSUSP], before_.c_cc[VSUSP]);
}

TEST_F(TerminalKeyboardPty, FaultsWhenTheTerminalHangsUp) {
  TerminalKeyboard keyboard(console_, slave_);
  send("k");
  EXPECT_EQ(next(keyboard), (Key{'k', false}));
  // Closing the master is the hang-up; polls continue until the keyboard notices it and throws
  // kInputEnded.
  close(master_);
  master_ = -1;
  try {
    for (int tries = 0; tries < 100; ++tries) keyboard.poll();
    FAIL() << "a hung-up terminal must fault";
  } catch (const Fault& fault) {
    EXPECT_EQ(std::string(fault.what()), kInputEnded);
  }
}

}  // namespace
}  // namespace vk
