// The terminal keyboard: raw mode through termios, restored on every way
// out of the program (destructor, exit, terminating signals).
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/fault.h"
#include "platform/keyboard.h"

namespace vk {

namespace {

// How long a poll waits for a key, and for the rest of an escape sequence.
constexpr int kPollMs = 40;
constexpr int kSequenceMs = 30;

constexpr int kRestoredSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT};
constexpr int kSignalCount = sizeof(kRestoredSignals) / sizeof(kRestoredSignals[0]);

// The terminal settings to put back. A signal handler and an exit handler
// can reach nothing else, so this one record is process-wide; only one
// terminal is in raw mode at a time.
struct RawState {
  volatile std::sig_atomic_t active = 0;
  int fd = -1;
  termios saved{};
  struct sigaction previous[kSignalCount] {};
};
RawState raw_state;

// Async-signal-safe: tcsetattr and write only. `leave_screen` also resets
// the colours and puts the cursor below the screen drawn, for a run that
// ends here; the keyboard's own end leaves the screen to the console.
void restore_terminal(bool leave_screen) {
  if (!raw_state.active) return;
  raw_state.active = 0;
  tcsetattr(raw_state.fd, TCSANOW, &raw_state.saved);
  if (leave_screen) leave_terminal_now();
}

extern "C" void restore_and_reraise(int signal_number) {
  restore_terminal(true);
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal_number, &fallback, nullptr);
  raise(signal_number);  // delivered when the handler returns: the default action ends the run
}

extern "C" void restore_at_exit() {
  restore_terminal(true);
}

}  // namespace

TerminalKeyboard::TerminalKeyboard(Console& console, int fd) : Keyboard(console), fd_(fd) {}

TerminalKeyboard::~TerminalKeyboard() {
  if (!raw_) return;
  restore_terminal(false);
  for (int k = 0; k < kSignalCount; ++k)
    sigaction(kRestoredSignals[k], &raw_state.previous[k], nullptr);
}

void TerminalKeyboard::enter_raw_mode() {
  if (!isatty(fd_)) throw Fault(kGeneralFailure, std::string(kNoTerminal));
  termios saved;
  if (tcgetattr(fd_, &saved) != 0)
    throw Fault(kGeneralFailure, std::string(kNoTerminal) + ": " + std::strerror(errno));

  termios raw = saved;
  // BRKINT: a break is not an interrupt. ICRNL: the decoder tells CR from LF
  // itself. INPCK, ISTRIP: all eight bits of typed UTF-8 must arrive. IXON:
  // Ctrl-S and Ctrl-Q are keys, not flow control.
  raw.c_iflag &= ~(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
  // Eight-bit characters.
  raw.c_cflag |= CS8;
  // ECHO: the screen shows what is typed, where the editor puts it. ICANON:
  // keys arrive one by one, not by line. IEXTEN: Ctrl-V and Ctrl-O are keys.
  // ISIG stays, so Ctrl-C still ends the run; the handlers restore first.
  raw.c_lflag &= ~(ECHO | ICANON | IEXTEN);
  // A suspended editor would leave the shell a raw terminal.
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;
  // read() never blocks; poll() does the waiting.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  // Output processing stays as it is: the console writes for the terminal's
  // usual output side.

  raw_state.fd = fd_;
  raw_state.saved = saved;
  static bool exit_handler_installed = false;
  if (!exit_handler_installed) {
    std::atexit(restore_at_exit);
    exit_handler_installed = true;
  }
  struct sigaction handler {};
  handler.sa_handler = restore_and_reraise;
  sigemptyset(&handler.sa_mask);
  for (int k = 0; k < kSignalCount; ++k)
    sigaction(kRestoredSignals[k], &handler, &raw_state.previous[k]);
  // TCSANOW keeps keys typed before the editor started.
  if (tcsetattr(fd_, TCSANOW, &raw) != 0) {
    for (int k = 0; k < kSignalCount; ++k)
      sigaction(kRestoredSignals[k], &raw_state.previous[k], nullptr);
    throw Fault(kGeneralFailure, std::string(kNoTerminal) + ": " + std::strerror(errno));
  }
  raw_state.active = 1;
  raw_ = true;
}

bool TerminalKeyboard::fill(int timeout_ms) {
  pollfd request{fd_, POLLIN, 0};
  int ready = ::poll(&request, 1, timeout_ms);
  if (ready < 0) {
    if (errno == EINTR) return false;
    throw Fault(kGeneralFailure, std::string(kInputEnded) + ": " + std::strerror(errno));
  }
  if (ready == 0) return false;
  if (request.revents & POLLIN) {
    char buffer[256];
    ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got > 0) {
      pending_.append(buffer, static_cast<size_t>(got));
      return true;
    }
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return false;
    throw Fault(kReadPastEnd, std::string(kInputEnded));  // 0: end of file; EIO: hang-up
  }
  throw Fault(kReadPastEnd, std::string(kInputEnded));  // POLLHUP, POLLERR or POLLNVAL alone
}

std::optional<Key> TerminalKeyboard::poll() {
  if (!raw_) enter_raw_mode();
  for (;;) {
    DecodedKey decoded = decode_key(pending_, MoreInput::MayFollow);
    if (decoded.used == 0) {
      if (pending_.empty()) {
        if (!fill(kPollMs)) return std::nullopt;
        continue;
      }
      // Part of an escape or UTF-8 sequence: its rest comes at once or never.
      if (fill(kSequenceMs)) continue;
      decoded = decode_key(pending_, MoreInput::NoneWaiting);
    }
    pending_.erase(0, decoded.used);
    if (decoded.key) return decoded.key;
  }
}

}  // namespace vk
