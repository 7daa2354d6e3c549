/*
 * Tests the text-screen model and the console that draws it. The Screen test checks wrapping and
 * scrolling. The console tests check that many changes are merged into few output bytes, that the
 * transcript is plain UTF-8, where finish(), abandon() and leave_terminal_now() leave the cursor,
 * and that terminal_facts sees no terminal on a pipe. Console tests write into pipes whose read
 * ends are drained after the console is done or at chosen points.
 */
#include "platform/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace vk {
namespace {

TEST(Screen, PrintsWrapsAndScrolls) {
  Screen s;
  s.set_colour(15, 4);
  s.locate(25, 79);
  s.print("ab");  // column 80 is the last; the next row scrolls the screen up
  // The scroll moved row 25 up to row 24, so both letters and their background are read there; the
  // cursor waits at the start of the new blank row 25.
  EXPECT_EQ(s.cell(24, 79).ch, 'a');
  EXPECT_EQ(s.cell(24, 80).ch, 'b');
  EXPECT_EQ(s.cell(24, 80).bg, 4);
  EXPECT_EQ(s.row(), 25);
  EXPECT_EQ(s.col(), 1);
  s.locate(3, 5);
  s.print_line("x\ny");
  // "x" lands at (3, 5), the "\n" starts row 4 at column 1 for "y", and print_line's own line end
  // leaves the cursor on row 5.
  EXPECT_EQ(s.cell(3, 5).ch, 'x');
  EXPECT_EQ(s.cell(4, 1).ch, 'y');
  EXPECT_EQ(s.row(), 5);
}

// A terminal console draws a spinner turned many times in a few frames.
TEST(Console, CoalescesFramesOnATerminal) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  {
    Console c(ConsoleOutput::Terminal, fds[1]);
    const char* spin[] = {"/", "-", "\\", "|"};
    for (int i = 0; i < 20000; ++i) {
      c.locate(1, 73);
      c.print(spin[i % 4]);
    }
    c.finish();
    // Each turn changes one cell, so drawing every change would take at least 20000 bytes; fewer
    // shows the changes were merged into frames, and more than none shows something was drawn.
    EXPECT_LT(c.bytes_written(), 20000u);
    EXPECT_GT(c.bytes_written(), 0u);
  }
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(Console, TranscriptIsPlainUtf8Lines) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  {
    Console c(ConsoleOutput::Transcript, fds[1]);
    c.print("not in the transcript");
    c.transcript("All Done! \xcd");
  }
  // Only the transcript line reaches the pipe, with its CP437 byte turned into three UTF-8 bytes
  // and a newline added; the printed text stays in the model.
  char buf[256] = {};
  ssize_t n = ::read(fds[0], buf, sizeof buf - 1);
  EXPECT_EQ(std::string(buf, n), "All Done! \xe2\x95\x90\n");
  ::close(fds[0]);
  ::close(fds[1]);
}

// Everything written on a pipe (read end non-blocking) so far.
std::string drain(int fd) {
  std::string bytes;
  char buf[4096];
  // On the non-blocking read end an empty pipe makes read return -1 instead of waiting for the
  // still-open write end, so the loop ends once the pipe is drained.
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) bytes.append(buf, static_cast<size_t>(n));
  return bytes;
}

class ConsoleOnPipe : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::pipe(out_), 0);
    ASSERT_EQ(::pipe(err_), 0);
    ::fcntl(out_[0], F_SETFL, O_NONBLOCK);
    ::fcntl(err_[0], F_SETFL, O_NONBLOCK);
  }
  void TearDown() override {
    for (int fd : {out_[0], out_[1], err_[0], err_[1]})
      if (fd >= 0) ::close(fd);
  }
  // What the console has written on each, since the last look.
  std::pair<std::string, std::string> written() { return {drain(out_[0]), drain(err_[0])}; }
  // -1 marks a pipe end that was never opened, so TearDown skips it.
  int out_[2] = {-1, -1};
  int err_[2] = {-1, -1};
};

TEST_F(ConsoleOnPipe, FinishPutsTheCursorBelowTheLastRowDrawn) {
  const struct {
    int drawn_row, cursor_row;
    const char* ending;
  } cases[] = {
      {23, 7, "\x1b[24;1H"},    // a panel to row 23, the cursor inside it
      {20, 22, "\x1b[22;1H"},   // the cursor already below what was drawn
      {25, 3, "\x1b[25;1H\n"},  // drawn to the last row: the terminal scrolls a line
  };
  // The final row is the greater of the row below the drawn cell and the cursor row: 24 beats
  // cursor row 7, cursor row 22 beats 21, and row 25 has no row below, so the cursor goes to 25
  // and a newline scrolls one in.
  for (const auto& c : cases) {
    // Each case draws on fresh pipes, so SetUp and TearDown are also called by hand around it.
    SetUp();
    {
      Console console(ConsoleOutput::Terminal, out_[1], err_[1]);
      console.set_colour(15, 1);
      console.locate(c.drawn_row, 6);
      console.print("x");
      console.set_colour(7, 0);
      console.locate(c.cursor_row, 40);
      console.finish();
    }
    auto [out, err] = written();
    EXPECT_TRUE(out.ends_with(std::string("\x1b[0m\x1b[?25h") + c.ending))
        << testing::PrintToString(out.substr(out.size() - 20));
    EXPECT_EQ(err, "");
    TearDown();
  }
}

TEST_F(ConsoleOnPipe, AbandoningWritesNothingWhenNothingWasDrawn) {
  {
    Console console(ConsoleOutput::Terminal, out_[1], err_[1]);
    console.abandon();
    console.print("never drawn");
    console.error_line("The editor needs a terminal \xcd");
    console.flush();
  }
  auto [out, err] = written();
  // Abandoning before any frame writes nothing on the output, and later drawing stays off;
  // error_line still reaches the error pipe.
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "The editor needs a terminal \xe2\x95\x90\n");
}

TEST_F(ConsoleOnPipe, AbandoningADrawnScreenClearsItAndDrawsNoMore) {
  {
    Console console(ConsoleOutput::Terminal, out_[1], err_[1]);
    console.print("drawn");
    console.flush();
    console.abandon();
    console.print("never drawn");
    console.finish();
  }
  auto [out, err] = written();
  EXPECT_NE(out.find("drawn"), std::string::npos);
  // After a drawn screen, abandon() resets colours, clears, homes and shows the cursor; the later
  // finish() adds nothing after that.
  EXPECT_TRUE(out.ends_with("\x1b[0m\x1b[2J\x1b[H\x1b[?25h")) << testing::PrintToString(out);
  EXPECT_EQ(out.find("never"), std::string::npos);
}

TEST_F(ConsoleOnPipe, TheTerminalIsLeftBelowTheScreenFromASignalHandlerToo) {
  {
    Console console(ConsoleOutput::Terminal, out_[1], err_[1]);
    console.set_colour(15, 1);
    console.locate(23, 6);
    console.print("panel");
    console.locate(7, 33);
    console.flush();
    written();
    leave_terminal_now();
    // The panel reaches row 23 and the cursor sits on row 7, so the signal-safe path goes to row
    // 24, as finish() would.
    EXPECT_EQ(written().first, "\x1b[0m\x1b[?25h\x1b[24;1H");
    console.finish();
  }
  written();
  leave_terminal_now();  // the console is done: nothing more is written
  EXPECT_EQ(written().first, "");
}

TEST(TerminalFacts, APipeIsNoTerminal) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // A pipe reports no terminal on either side, and its size stays 0.
  TerminalFacts facts = terminal_facts(fds[0], fds[1]);
  EXPECT_FALSE(facts.input_is_terminal);
  EXPECT_FALSE(facts.output_is_terminal);
  EXPECT_EQ(facts.rows, 0);
  EXPECT_EQ(facts.cols, 0);
  ::close(fds[0]);
  ::close(fds[1]);
}

}  // namespace
}  // namespace vk
