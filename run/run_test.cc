#include "run/run.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/fault.h"
#include "tests/scratch.h"

namespace vk {
namespace {

// A clock whose sleeping lets an outside holder (a backup, an editor) go
// once `after` seconds have been slept.
class HolderLeavesClock : public FakeClock {
 public:
  HolderLeavesClock(std::optional<File>& holder, double after)
      : FakeClock(DateTime{2026, 12, 12, 10, 30, 0}), holder_(holder), after_(after) {}
  void sleep(double seconds) override {
    FakeClock::sleep(seconds);
    if (slept() >= after_) holder_.reset();
  }

 private:
  std::optional<File>& holder_;
  double after_;
};

// Inside a held node lock a storage file in use is waited for, up to two
// seconds, and only then is the conflict the run's fault.
TEST(RunFiles, ASharingConflictIsRetriedForTwoSeconds) {
  const struct {
    double holder_leaves;  // seconds; past two it never does in time
    bool opens;
  } cases[] = {{0.5, true}, {1.95, true}, {2.5, false}};
  for (const auto& c : cases) {
    testing::ScratchDrive drive;
    drive.write("LC/VK-MENU.STR", "12-12-2026\r\nChess,4\r\n");
    std::optional<File> holder = File::open("C:\\LC\\VK-MENU.STR", OpenMode::ReadExclusive);
    HolderLeavesClock clock(holder, c.holder_leaves);
    Console console(ConsoleOutput::Silent, 1, -1);
    vk::Run run(console, clock, "SPACE A 1");
    if (c.opens) {
      File f = open_retrying(run, "C:\\LC\\VK-MENU.STR", OpenMode::ReadExclusive);
      EXPECT_EQ(f.read_line(), "12-12-2026");
      EXPECT_LE(clock.slept(), c.holder_leaves + 0.05);
      EXPECT_NO_THROW(replace_retrying(run, "C:\\LC\\VK-MENU.STR", "x\r\n"));
    } else {
      try {
        open_retrying(run, "C:\\LC\\VK-MENU.STR", OpenMode::ReadExclusive);
        ADD_FAILURE() << "opened a file another process holds";
      } catch (const Fault& f) {
        EXPECT_EQ(f.code(), kSharingViolation);
      }
      EXPECT_NEAR(clock.slept(), 2.0, 1e-9);
    }
  }
}

// Other faults are not waited for.
TEST(RunFiles, AMissingFileIsNotRetried) {
  testing::ScratchDrive drive;
  drive.mkdir("LC");
  FakeClock clock(DateTime{2026, 12, 12, 10, 30, 0});
  Console console(ConsoleOutput::Silent, 1, -1);
  vk::Run run(console, clock, "SPACE A 1");
  EXPECT_THROW(open_retrying(run, "C:\\LC\\VK-MENU.STR", OpenMode::ReadExclusive), Fault);
  EXPECT_EQ(clock.slept(), 0);
}

}  // namespace
}  // namespace vk
