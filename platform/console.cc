/*
 * Keeps a character-cell picture of the text screen and draws it on a terminal. Screen holds the
 * cells, cursor and colours and calls changed() or rang() after edits. Console redraws at most
 * every 33 ms, writing only the cells that differ from what it last drew, as ANSI cursor moves and
 * colours with CP437 turned into UTF-8; in transcript mode it writes lines instead. After each
 * frame a static record gets the bytes that restore the terminal, which leave_terminal_now() sends
 * with a single write().
 */
#include "platform/console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace vk {

namespace {

// Writes all the bytes, going on after an interruption; gives up quietly
// on a closed terminal, which is no reason to stop the run.
bool write_all(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A zero-byte write, or any error other than EINTR, ends the loop with false.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// What leave_terminal_now() writes. A signal can arrive while the text is
// being renewed, so there are two buffers: the one in use is never written.
struct Leaving {
  char bytes[2][64] = {};
  volatile std::sig_atomic_t length[2] = {0, 0};
  // Set last, after the bytes and the length, so a signal handler never reads a half-written
  // buffer.
  volatile std::sig_atomic_t current = -1;  // the buffer in use; -1: none
  volatile std::sig_atomic_t fd = -1;
  // finish() and abandon() compare it, so a console withdraws only a record it published.
  const void* owner = nullptr;  // the console that set it
};
Leaving leaving;

// Colours reset, cursor shown, cursor at column 1 of `row`; below the last
// row the terminal scrolls one line up.
std::string leave_text(int row) {
  std::string text = "\x1b[0m\x1b[?25h";
  // Past the last row, the cursor goes to the last row and a line feed scrolls up one line,
  // freeing a line below the picture.
  if (row > Screen::kRows)
    text += "\x1b[" + std::to_string(Screen::kRows) + ";1H\n";
  else
    text += "\x1b[" + std::to_string(row) + ";1H";
  return text;
}

}  // namespace

TerminalFacts terminal_facts(int input_fd, int output_fd) {
  TerminalFacts facts;
  facts.input_is_terminal = ::isatty(input_fd) == 1;
  facts.output_is_terminal = ::isatty(output_fd) == 1;
  if (const char* term = std::getenv("TERM")) facts.term = term;
  // The output descriptor is asked first; the first one that reports a non-zero size wins, and
  // otherwise the TerminalFacts defaults stay.
  for (int fd : {output_fd, input_fd}) {
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
      facts.rows = size.ws_row;
      facts.cols = size.ws_col;
      break;
    }
  }
  return facts;
}

void leave_terminal_now() {
  // Reads current once, so the bytes and length come from one buffer; -1 means nothing was
  // published.
  int k = leaving.current;
  if (k < 0 || k > 1) return;
  ssize_t ignored = ::write(leaving.fd, leaving.bytes[k], static_cast<size_t>(leaving.length[k]));
  (void)ignored;
}

Screen::Screen() {
  clear();
}

void Screen::clear() {
  cells_.fill(Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)});
  row_ = col_ = 1;
  changed();
}

void Screen::locate(int row, int col) {
  row_ = std::clamp(row, 1, kRows);
  col_ = std::clamp(col, 1, kCols);
}

void Screen::set_colour(int fg, int bg) {
  fg_ = std::clamp(fg, 0, 31);
  bg_ = std::clamp(bg, 0, 15);
}

void Screen::show_cursor(bool visible) {
  cursor_visible_ = visible;
  changed();
}

void Screen::put(unsigned char ch) {
  cells_[(row_ - 1) * kCols + (col_ - 1)] =
      Cell{ch, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  // Filling the last column wraps to the next row, which scrolls on the last row.
  if (++col_ > kCols) new_line();
}

void Screen::scroll() {
  std::copy(cells_.begin() + kCols, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kCols, cells_.end(),
            Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)});
}

void Screen::new_line() {
  col_ = 1;
  if (++row_ > kRows) {
    row_ = kRows;
    scroll();
  }
  changed();
}

void Screen::print(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char ch = static_cast<unsigned char>(text[i]);
    // A CR directly before an LF is dropped, so CR LF makes one new line; a lone CR is stored as a
    // character.
    if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (ch == '\n')
      new_line();
    else
      put(ch);
  }
  changed();
}

void Screen::print_line(std::string_view text) {
  print(text);
  new_line();
}

void Screen::bell() {
  ++bells_;
  rang();
}

Cell Screen::cell(int row, int col) const {
  return cells_[(std::clamp(row, 1, kRows) - 1) * kCols + (std::clamp(col, 1, kCols) - 1)];
}

std::string Screen::row_text(int row) const {
  std::string text;
  for (int c = 1; c <= kCols; ++c) text += static_cast<char>(cell(row, c).ch);
  return text;
}

Console::Console(ConsoleOutput output, int fd, int error_fd)
    : output_(output), fd_(fd), error_fd_(error_fd) {
  // drawn_ starts as default cells, so the first flush draws every cell that differs from them.
  drawn_.fill(Cell{});
}

Console::~Console() {
  finish();
}

ConsoleOutput Console::detect(int fd) {
  return ::isatty(fd) ? ConsoleOutput::Terminal : ConsoleOutput::Transcript;
}

void Console::write_out(const std::string& bytes) {
  if (write_all(fd_, bytes)) bytes_written_ += bytes.size();
}

void Console::error_line(std::string_view text) {
  std::string line;
  for (unsigned char ch : text) line += cp437_to_utf8(ch);
  if (error_fd_ >= 0) write_all(error_fd_, line + "\n");
}

void Console::transcript(std::string_view text) {
  if (output_ != ConsoleOutput::Transcript) return;
  std::string line;
  for (unsigned char ch : text) line += cp437_to_utf8(ch);
  write_out(line + "\n");
}

namespace {

// DOS colour numbers run blue-green-cyan-red; ANSI ones red-green-yellow-blue.
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string sgr(const Cell& c) {
  int fg = c.fg & 15;
  // Each sequence starts with a reset, so blink from the previous colour does not carry over. For
  // example, fg 14 and bg 1 give "\x1b[0;93;44m": 90 plus kAnsiOf[6] = 3, and 40 plus kAnsiOf[1] =
  // 4.
  std::string s = "\x1b[0;";
  if (c.fg >= 16) s += "5;";
  s += std::to_string((fg >= 8 ? 90 : 30) + kAnsiOf[fg & 7]) + ";" +
       std::to_string((c.bg >= 8 ? 100 : 40) + kAnsiOf[c.bg & 7]) + "m";
  return s;
}

}  // namespace

void Console::changed() {
  if (output_ != ConsoleOutput::Terminal) return;
  auto now = std::chrono::steady_clock::now();
  // Edits made within 33 ms of the last frame wait for a later changed() or flush() to be drawn.
  if (now - last_frame_ >= std::chrono::milliseconds(33)) flush();
}

void Console::rang() {
  if (output_ == ConsoleOutput::Terminal) bell_pending_ = true;
}

void Console::flush() {
  if (output_ != ConsoleOutput::Terminal || finished_) return;
  last_frame_ = std::chrono::steady_clock::now();
  std::string frame;
  if (first_frame_) {
    // The first frame clears the terminal, since drawn_ knows nothing of what was on it before.
    frame += "\x1b[0m\x1b[2J";
    first_frame_ = false;
  }
  frame += "\x1b[?25l";
  const Cell* pen = nullptr;
  Cell pen_cell;
  int at_row = -1, at_col = -1;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      Cell now = cell(r, c);
      Cell& was = drawn_[(r - 1) * kCols + (c - 1)];
      if (now == was) continue;
      // A cell that directly follows the last one written needs no cursor move, because writing a
      // character advances the terminal cursor; at_col holds c + 1 for that.
      if (r != at_row || c != at_col)
        frame += "\x1b[" + std::to_string(r) + ";" + std::to_string(c) + "H";
      // A colour sequence is written only when the foreground or background changes; pen is null
      // until the first cell is written.
      if (!pen || !(pen_cell.fg == now.fg && pen_cell.bg == now.bg)) {
        frame += sgr(now);
        pen_cell = now;
        pen = &pen_cell;
      }
      frame += cp437_to_utf8(now.ch);
      was = now;
      at_row = r;
      at_col = c + 1;
    }
  }
  frame += "\x1b[" + std::to_string(row()) + ";" + std::to_string(col()) + "H";
  if (cursor_visible()) frame += "\x1b[?25h";
  if (bell_pending_) {
    frame += "\a";
    bell_pending_ = false;
  }
  write_out(frame);
  drawn_any_ = true;
  publish_leaving();
}

int Console::leaving_row() const {
  for (int r = kRows; r >= 1; --r) {
    for (int c = 1; c <= kCols; ++c) {
      const Cell& drawn = drawn_[(r - 1) * kCols + (c - 1)];
      // Finds the lowest drawn row with a coloured background or a character other than a space, 0
      // or 255. The leave row is the row below it, or the cursor row if that is lower.
      if (drawn.bg != 0 || (drawn.ch != ' ' && drawn.ch != 0 && drawn.ch != 255))
        return std::max(row(), r + 1);
    }
  }
  return row();
}

void Console::publish_leaving() {
  std::string text = leave_text(leaving_row());
  // Fills the buffer not in use (buffer 0 when none is), then switches current to it.
  int next = leaving.current == 0 ? 1 : 0;
  size_t length = std::min(text.size(), sizeof leaving.bytes[next]);
  std::copy_n(text.data(), length, leaving.bytes[next]);
  leaving.length[next] = static_cast<std::sig_atomic_t>(length);
  leaving.fd = fd_;
  leaving.owner = this;
  leaving.current = next;
}

void Console::finish() {
  if (finished_) return;
  if (output_ == ConsoleOutput::Terminal) {
    flush();
    // Flushes first so the terminal shows the final picture, then the leave text puts the cursor
    // below it.
    write_out(leave_text(leaving_row()));
  }
  finished_ = true;
  if (leaving.owner == this) leaving.current = -1;
}

void Console::abandon() {
  if (finished_) return;
  // Clears the whole terminal and homes the cursor instead of keeping the picture; nothing is
  // written if no frame was ever drawn.
  if (output_ == ConsoleOutput::Terminal && drawn_any_) write_out("\x1b[0m\x1b[2J\x1b[H\x1b[?25h");
  finished_ = true;
  if (leaving.owner == this) leaving.current = -1;
}

}  // namespace vk
