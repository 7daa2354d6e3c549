#include "platform/console.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace vk {
namespace {

TEST(Screen, PrintsWrapsAndScrolls) {
  Screen s;
  s.set_colour(15, 4);
  s.locate(25, 79);
  s.print("ab");  // column 80 is the last; the next row scrolls the screen up
  EXPECT_EQ(s.cell(24, 79).ch, 'a');
  EXPECT_EQ(s.cell(24, 80).ch, 'b');
  EXPECT_EQ(s.cell(24, 80).bg, 4);
  EXPECT_EQ(s.row(), 25);
  EXPECT_EQ(s.col(), 1);
  s.locate(3, 5);
  s.print_line("x\ny");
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
  char buf[256] = {};
  ssize_t n = ::read(fds[0], buf, sizeof buf - 1);
  EXPECT_EQ(std::string(buf, n), "All Done! \xe2\x95\x90\n");
  ::close(fds[0]);
  ::close(fds[1]);
}

}  // namespace
}  // namespace vk
