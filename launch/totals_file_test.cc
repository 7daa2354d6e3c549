/*
 * Drives count_launch against real files on a scratch drive, with a fake clock fixing the date
 * line at 07-04-1993 and the LiveCat directory pointed at the drive. The tests fix the byte layout
 * of a totals file (a date line, then "key,count" lines with CRLF endings) and how it is created,
 * updated, appended to and rewritten from files written elsewhere. A PlaceFile passed as the last
 * argument takes over the final move, letting a test inspect the lock while the replacement
 * happens or make it fail. Direct flock calls on the host path play the part of another node
 * holding the file.
 */
#include "launch/totals_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/fault.h"
#include "platform/files.h"
#include "tests/scratch.h"

namespace vk {
namespace {

class TotalsOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    drive.mkdir("LIVECAT");
    run.config.livecat_dir = "C:\\LIVECAT";
  }
  std::string user_file() const { return drive.read("LIVECAT/VK-USER.STR"); }

  testing::ScratchDrive drive;
  Console console{ConsoleOutput::Silent};
  FakeClock clock{{1993, 7, 4, 21, 15, 0}};
  vk::Run run{console, clock, "SPACE A 1"};
};

TEST_F(TotalsOnDisk, FirstCountCreatesTheFile) {
  count_launch(run, kUserStorage, "DIDE VEVU");
  EXPECT_EQ(user_file(), "07-04-1993\r\nDIDE VEVU,1\r\n");
  EXPECT_FALSE(drive.exists("LIVECAT/GARBAGE.TXT"));
}

TEST_F(TotalsOnDisk, AFileWithoutTextIsBegunAgain) {
  // A file holding only the Ctrl-Z end-of-file mark is treated like an empty one and begun again
  // with today's date.
  for (const char* empty : {"", "\x1a"}) {
    drive.write("LIVECAT/VK-USER.STR", empty);
    count_launch(run, kUserStorage, "DIDE VEVU");
    EXPECT_EQ(user_file(), "07-04-1993\r\nDIDE VEVU,1\r\n");
  }
}

TEST_F(TotalsOnDisk, KnownAndNewKeysKeepTheOtherLines) {
  // Counts need not be whole numbers: BOB's 2.5 becomes 3.5, while AL,x, whose count cannot be
  // read and whose key is not counted, is copied unchanged.
  drive.write("LIVECAT/VK-USER.STR", "01-02-1990\r\nJIMBOB,4\r\nBOB,2.5\r\nAL,x\r\n");
  count_launch(run, kUserStorage, "BOB");
  EXPECT_EQ(user_file(), "01-02-1990\r\nJIMBOB,4\r\nBOB,3.5\r\nAL,x\r\n");
  // An unknown key is appended after every existing line.
  count_launch(run, kUserStorage, "DIDE VEVU");
  EXPECT_EQ(user_file(), "01-02-1990\r\nJIMBOB,4\r\nBOB,3.5\r\nAL,x\r\nDIDE VEVU,1\r\n");
  // An empty key is counted like any other: the first call appends ",1" and the second finds that
  // line and makes it ",2".
  count_launch(run, kUserStorage, "");
  count_launch(run, kUserStorage, "");
  EXPECT_EQ(user_file(), "01-02-1990\r\nJIMBOB,4\r\nBOB,3.5\r\nAL,x\r\nDIDE VEVU,1\r\n,2\r\n");
  EXPECT_FALSE(drive.exists("LIVECAT/GARBAGE.TXT"));
}

TEST_F(TotalsOnDisk, LargeCountsGrowByOneAtEveryLaunch) {
  struct Case {
    const char* count;
    const char* after_two;
  } cases[] = {
      {"1000000000000000", "1000000000000002"},                      // 1e15
      {"999999999999999999", "1000000000000000001"},                 // past 1e18
      {"1000000000000000000", "1000000000000000002"},                // 1e18
      {"9223372036854775807", "9223372036854775809"},                // 2^63 - 1
      {"9223372036854775808", "9223372036854775810"},                // 2^63
      {"10000000000000000000000000", "10000000000000000000000002"},  // 1e25
  };
  // Counts beyond the 64-bit range grow exactly: 2^63 - 1 counted twice gives 9223372036854775809,
  // and 999999999999999999 gains a digit.
  for (const Case& c : cases) {
    drive.write("LIVECAT/VK-USER.STR", std::string("01-02-1990\r\nBOB,") + c.count + "\r\n");
    count_launch(run, kUserStorage, "BOB");
    count_launch(run, kUserStorage, "BOB");
    EXPECT_EQ(user_file(), std::string("01-02-1990\r\nBOB,") + c.after_two + "\r\n") << c.count;
  }
}

TEST_F(TotalsOnDisk, ReadsFilesWrittenByOtherTools) {
  // The lowercase name, LF endings and trailing Ctrl-Z are all accepted; the rewrite keeps the
  // name but writes CRLF endings and drops the Ctrl-Z.
  drive.write("LIVECAT/vk-menu.str", "01-02-1990\nChess,1\nGo,5\x1a");
  count_launch(run, kGameStorage, "Go");
  EXPECT_EQ(drive.read("LIVECAT/vk-menu.str"), "01-02-1990\r\nChess,1\r\nGo,6\r\n");
}

// A replacement that checks the totals file is still locked against other
// nodes while it is replaced, then replaces as usual.
bool locked_during_replace = false;
std::string locked_host;
int replace_checking_lock(std::string_view source, std::string_view destination) {
  int fd = ::open(locked_host.c_str(), O_RDONLY);
  // A second open of the file cannot take even a shared lock while count_launch holds it, so a
  // refused non-blocking flock shows the exclusive lock is still held.
  locked_during_replace = fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) != 0;
  if (fd >= 0) ::close(fd);
  return move_file(source, destination);
}

int replace_failing(std::string_view, std::string_view) {
  // Nothing is moved; the returned error code alone makes commit fail.
  return kWriteProtected;
}

TEST_F(TotalsOnDisk, TheFileStaysLockedUntilReplaced) {
  drive.write("LIVECAT/VK-USER.STR", "01-02-1990\r\nBOB,1\r\n");
  locked_host = drive.host("LIVECAT/VK-USER.STR");
  count_launch(run, kUserStorage, "BOB", replace_checking_lock);
  EXPECT_TRUE(locked_during_replace);
  EXPECT_EQ(user_file(), "01-02-1990\r\nBOB,2\r\n");
}

TEST_F(TotalsOnDisk, FailedReplacementFaultsAndKeepsTheOldFile) {
  const std::string before = "01-02-1990\r\nBOB,1\r\nAL,9\r\n";
  drive.write("LIVECAT/VK-USER.STR", before);
  try {
    count_launch(run, kUserStorage, "BOB", replace_failing);
    ADD_FAILURE() << "a failed replacement must fault";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.code(), kWriteProtected);
  }
  EXPECT_EQ(user_file(), before);
  // The file is free again for the next run.
  count_launch(run, kUserStorage, "BOB");
  EXPECT_EQ(user_file(), "01-02-1990\r\nBOB,2\r\nAL,9\r\n");
}

TEST_F(TotalsOnDisk, ATotalsFileHeldByAnotherProgramIsAFault) {
  drive.write("LIVECAT/VK-USER.STR", "01-02-1990\r\nBOB,1\r\n");
  int fd = ::open(drive.host("LIVECAT/VK-USER.STR").c_str(), O_RDONLY);
  // This open file holds an exclusive lock, so count_launch cannot take the file for itself and
  // faults without changing it.
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  EXPECT_THROW(count_launch(run, kUserStorage, "BOB"), Fault);
  ::close(fd);
  EXPECT_EQ(user_file(), "01-02-1990\r\nBOB,1\r\n");
}

}  // namespace
}  // namespace vk
