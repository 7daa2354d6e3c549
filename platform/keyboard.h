// The keyboard as the configuration editor reads it: keys in their DOS form
// (an ordinary character code, or the scan code of an extended key), a poll
// that waits briefly instead of spinning, and line input echoed on the
// screen. TerminalKeyboard reads a terminal in raw mode; ScriptedKeyboard
// plays back keys for tests.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace vk {

// One key. Ordinary keys carry their code page 437 character code (Tab 9,
// Enter 13, Backspace 8); extended keys carry their scan code.
struct Key {
  int code = 0;
  bool extended = false;
  bool operator==(const Key&) const = default;
};

namespace keys {
inline constexpr Key kBackspace{8, false};
inline constexpr Key kTab{9, false};
inline constexpr Key kEnter{13, false};
inline constexpr Key kEscape{27, false};
inline constexpr Key kF1{59, true};
inline constexpr Key kF2{60, true};
inline constexpr Key kF3{61, true};
inline constexpr Key kF4{62, true};
inline constexpr Key kF5{63, true};
inline constexpr Key kF10{68, true};
inline constexpr Key kF11{133, true};
inline constexpr Key kF12{134, true};
inline constexpr Key kHome{71, true};
inline constexpr Key kUp{72, true};
inline constexpr Key kPgUp{73, true};
inline constexpr Key kLeft{75, true};
inline constexpr Key kRight{77, true};
inline constexpr Key kEnd{79, true};
inline constexpr Key kDown{80, true};
inline constexpr Key kPgDn{81, true};
inline constexpr Key kIns{82, true};
inline constexpr Key kDel{83, true};
}  // namespace keys

// Whether further bytes of the same burst may still arrive: a lone ESC is
// the Escape key only when nothing follows it.
enum class MoreInput { MayFollow, NoneWaiting };

struct DecodedKey {
  size_t used = 0;         // bytes taken from the front; 0 = wait for more bytes
  std::optional<Key> key;  // nothing for a sequence that is no key of ours
};

// Decodes the first key of `bytes` as a terminal sends it: CR and LF give
// Enter 13, 8 and 127 Backspace 8; xterm, VT and Linux-console sequences
// give the extended keys (F1-F10 59-68, F11 133, F12 134, Home 71, Up 72,
// PgUp 73, Left 75, Right 77, End 79, Down 80, PgDn 81, Ins 82, Del 83); a
// UTF-8 character gives its code page 437 code. Unknown sequences are
// consumed with no key.
DecodedKey decode_key(std::string_view bytes, MoreInput more);

// The message of the fault raised when the keyboard cannot be read.
inline constexpr std::string_view kNoTerminal =
    "The configuration editor needs a terminal: standard input is not a terminal";
inline constexpr std::string_view kInputEnded =
    "The configuration editor needs a terminal: the keyboard input has ended";

class Keyboard {
 public:
  // Line input echoes on `console`.
  explicit Keyboard(Console& console) : console_(console) {}
  virtual ~Keyboard() = default;
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // The next key, or nothing when no key came within a short wait (a few
  // hundredths of a second). Throws Fault when there is no keyboard to read
  // or its input has ended.
  virtual std::optional<Key> poll() = 0;

  // Reads a line up to Enter, echoing the typed characters at the cursor in
  // the current colours; Backspace takes back the last one. The cursor stays
  // on the row (no line end is printed). Throws as poll() does.
  std::string read_line();

 protected:
  Console& console_;
};

// The terminal on `fd` (standard input by default), put in raw mode on the
// first poll and restored when the keyboard is destroyed, at exit, and on a
// terminating signal.
class TerminalKeyboard : public Keyboard {
 public:
  explicit TerminalKeyboard(Console& console, int fd = 0);
  ~TerminalKeyboard() override;

  // Throws Fault(kNoTerminal) when `fd` is not a terminal and
  // Fault(kInputEnded) at its end of file or hang-up.
  std::optional<Key> poll() override;

 private:
  void enter_raw_mode();
  // Reads what the terminal has within `timeout_ms`; false when nothing came.
  bool fill(int timeout_ms);

  int fd_;
  bool raw_ = false;
  std::string pending_;
};

// Keys played back from a script, for tests. A poll past the end of the
// script throws Fault(kInputEnded), as a terminal at end of file does.
class ScriptedKeyboard : public Keyboard {
 public:
  explicit ScriptedKeyboard(Console& console) : Keyboard(console) {}

  // Adds the keys that `bytes` decode to, as a terminal would send them
  // ("\r" is Enter, "\x1b[A" is Up, UTF-8 gives code page 437).
  ScriptedKeyboard& type(std::string_view bytes);
  ScriptedKeyboard& press(Key key, int times = 1);
  // One poll that finds no key.
  ScriptedKeyboard& pause();

  std::optional<Key> poll() override;
  size_t remaining() const { return script_.size(); }

 private:
  std::deque<std::optional<Key>> script_;
};

}  // namespace vk
