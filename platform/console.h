// The 80x25 text screen. Screen is the model: cells of a code page 437 byte
// and a colour, a cursor, and the operations the board's screens use. Console
// draws the model on a terminal with coalesced ANSI frames, or, when standard
// output is not a terminal, prints only the plain transcript lines it is given.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cp437.h"

namespace vk {

struct Cell {
  unsigned char ch = ' ';
  std::uint8_t fg = 7;  // 0-15, 16-31 blinking
  std::uint8_t bg = 0;  // 0-15
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  Screen();
  virtual ~Screen() = default;

  // Fills the screen with blanks in the current colours; cursor to (1, 1).
  void clear();
  // Rows and columns count from 1; values outside the screen are clamped.
  void locate(int row, int col);
  void set_colour(int fg, int bg);
  void show_cursor(bool visible);
  // Writes bytes at the cursor in the current colours; "\r\n" or "\n" ends
  // the line. Past column 80 the text runs on at the next row; below row 25
  // the screen scrolls up.
  void print(std::string_view text);
  // print() followed by a line end.
  void print_line(std::string_view text);
  void new_line();
  void bell();

  Cell cell(int row, int col) const;
  // The characters of one row, all 80 of them.
  std::string row_text(int row) const;
  int row() const { return row_; }
  int col() const { return col_; }
  int fg() const { return fg_; }
  int bg() const { return bg_; }
  bool cursor_visible() const { return cursor_visible_; }
  int bells() const { return bells_; }

 protected:
  // Called after every change to the model.
  virtual void changed() {}
  virtual void rang() {}

 private:
  void put(unsigned char ch);
  void scroll();
  std::array<Cell, kRows * kCols> cells_{};
  int row_ = 1, col_ = 1;
  int fg_ = 7, bg_ = 0;
  bool cursor_visible_ = true;
  int bells_ = 0;
};

// What a full-screen program needs to know of the terminal it would use.
struct TerminalFacts {
  bool input_is_terminal = false;
  bool output_is_terminal = false;
  std::string term;        // the TERM variable; empty when it is not set
  int rows = 0, cols = 0;  // the window's size; 0 when the terminal does not tell
};

// The facts of the terminal on `input_fd` and `output_fd` (its size from the
// output, else the input): standard input and output unless told.
TerminalFacts terminal_facts(int input_fd = 0, int output_fd = 1);

// Async-signal-safe: puts the terminal a console has drawn on back as it
// found it (colours reset, cursor shown) with the cursor below the last row
// drawn, for the keyboard's signal and exit handlers. Writes nothing when no
// console is drawing on a terminal.
void leave_terminal_now();

enum class ConsoleOutput {
  Terminal,    // ANSI frames on the output descriptor
  Transcript,  // plain lines only
  Silent,      // nothing (unit tests read the cells)
};

class Console : public Screen {
 public:
  // Draws or prints on `fd`; error_line() writes on `error_fd` (nowhere
  // when it is negative).
  explicit Console(ConsoleOutput output, int fd = 1, int error_fd = 2);
  ~Console() override;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Terminal when `fd` is a terminal, else Transcript.
  static ConsoleOutput detect(int fd);
  ConsoleOutput output() const { return output_; }

  // A line of the run's transcript: printed as it stands when the output is
  // a transcript, ignored otherwise (the terminal shows the screen instead).
  void transcript(std::string_view text);
  // Draws every changed cell now. Called before waits, key polls and exit.
  void flush();
  // Final frame: colours reset, cursor shown at column 1 of the model's
  // cursor row or, when that lies higher, of the row below the last row drawn.
  void finish();
  // Gives up the terminal for a run that cannot use it: a screen already
  // drawn is cleared (the window may no longer hold it), colours are reset
  // and the cursor is shown at the top; when nothing was drawn nothing is
  // written. Nothing is drawn afterwards.
  void abandon();
  // One line on the error output, code page 437 shown as UTF-8, for a run
  // that cannot use the screen.
  void error_line(std::string_view text);
  // Bytes written to the output so far.
  std::uint64_t bytes_written() const { return bytes_written_; }

 protected:
  void changed() override;
  void rang() override;

 private:
  void write_out(const std::string& bytes);
  // The row below which the prompt may come: below every visible cell drawn,
  // and not above the cursor.
  int leaving_row() const;
  // Makes leave_terminal_now() take the cursor to leaving_row().
  void publish_leaving();
  ConsoleOutput output_;
  int fd_;
  int error_fd_;
  bool drawn_any_ = false;
  bool first_frame_ = true;
  bool finished_ = false;
  bool bell_pending_ = false;
  std::array<Cell, kRows * kCols> drawn_{};
  std::chrono::steady_clock::time_point last_frame_{};
  std::uint64_t bytes_written_ = 0;
};

}  // namespace vk
