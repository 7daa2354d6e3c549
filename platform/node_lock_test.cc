#include "platform/node_lock.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/scratch.h"

namespace vk {
namespace {

TEST(NodeLock, SecondRunWaitsWhileTheFirstHoldsIt) {
  testing::ScratchDrive drive;
  drive.mkdir("LC");
  NodeLock first, second;
  EXPECT_EQ(first.try_take("C:\\LC\\xxx.xxx", "Dummy Lock File for VK-MENU"),
            NodeLock::Attempt::Taken);
  EXPECT_EQ(drive.read("LC/XXX.XXX"), "Dummy Lock File for VK-MENU\r\n");
  EXPECT_EQ(second.try_take("C:\\LC\\xxx.xxx", "x"), NodeLock::Attempt::HeldByOther);
  first.release();
  EXPECT_FALSE(drive.exists("LC/XXX.XXX"));
  EXPECT_EQ(second.try_take("C:\\LC\\xxx.xxx", "x"), NodeLock::Attempt::Taken);
  EXPECT_TRUE(second.held());
}

TEST(NodeLock, FileLeftByADeadRunIsTakenOverAtOnce) {
  testing::ScratchDrive drive;
  drive.write("LC/xxx.xxx", "Dummy Lock File for VK-MENU\r\n");  // nobody holds its flock
  NodeLock lock;
  EXPECT_EQ(lock.try_take("C:\\LC\\XXX.XXX", "Dummy Lock File for VK-MENU"),
            NodeLock::Attempt::Taken);
  lock.release();
  EXPECT_FALSE(drive.exists("LC/xxx.xxx"));
}

TEST(NodeLock, DestructorKeepsTheFileButFreesTheLock) {
  testing::ScratchDrive drive;
  drive.mkdir("LC");
  {
    NodeLock crashed;
    crashed.try_take("C:\\LC\\xxx.xxx", "x");
  }
  EXPECT_TRUE(drive.exists("LC/XXX.XXX"));
  NodeLock next;
  EXPECT_EQ(next.try_take("C:\\LC\\xxx.xxx", "x"), NodeLock::Attempt::Taken);
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

constexpr const char* kLock = "C:\\LC\\xxx.xxx";
constexpr const char* kLine = "C:\\LC\\xxx.que";

// The lock goes to waiting runs in the order they came: a later arrival,
// or a run woken by the release, never passes one that waits longer, and a
// waiter that is gone leaves its place at once.
TEST(NodeLockLine, WaitersTakeTheLockInTheOrderTheyCame) {
  testing::ScratchDrive drive;
  drive.mkdir("LC");
  NodeLock holder, first, second;
  auto third = std::make_unique<NodeLock>();
  ASSERT_EQ(holder.try_take(kLock, "x"), NodeLock::Attempt::Taken);
  EXPECT_FALSE(first.anyone_in_line(kLine));
  first.join_line(kLine);
  second.join_line(kLine);
  third->join_line(kLine);
  EXPECT_TRUE(second.anyone_in_line(kLine));
  EXPECT_TRUE(first.first_in_line());
  EXPECT_FALSE(second.first_in_line());
  EXPECT_FALSE(third->first_in_line());

  holder.release();
  // A newcomer finds runs waiting and queues behind them.
  NodeLock newcomer;
  EXPECT_TRUE(newcomer.anyone_in_line(kLine));
  newcomer.join_line(kLine);
  EXPECT_FALSE(newcomer.first_in_line());

  ASSERT_EQ(first.try_take(kLock, "x"), NodeLock::Attempt::Taken);
  first.leave_line();
  EXPECT_TRUE(second.first_in_line());
  EXPECT_FALSE(third->first_in_line());
  EXPECT_EQ(second.try_take(kLock, "x"), NodeLock::Attempt::HeldByOther);
  first.release();
  ASSERT_EQ(second.try_take(kLock, "x"), NodeLock::Attempt::Taken);
  second.leave_line();

  third.reset();  // a waiter that died
  EXPECT_TRUE(newcomer.first_in_line());
  second.release();
  ASSERT_EQ(newcomer.try_take(kLock, "x"), NodeLock::Attempt::Taken);
  newcomer.leave_line();
  EXPECT_FALSE(newcomer.anyone_in_line(kLine));
}

// A planted entry where the line is kept costs the runs their order, not
// the lock.
TEST(NodeLockLine, AnUnusableLineStillLetsRunsWait) {
  testing::ScratchDrive drive;
  drive.mkdir("LC/xxx.que");  // a directory in the line file's place
  NodeLock first, second;
  first.join_line(kLine);
  second.join_line(kLine);
  EXPECT_FALSE(first.anyone_in_line(kLine));
  EXPECT_TRUE(first.first_in_line());
  EXPECT_TRUE(second.first_in_line());
  EXPECT_EQ(second.try_take(kLock, "x"), NodeLock::Attempt::Taken);
}

// The waiter sleeps until the holder lets go, by erasing the lock file or by
// ending without erasing it, and not a moment longer; while the lock stays
// held it sleeps the time it was given.
TEST(NodeLockLine, TheReleaseWakesTheWaiter) {
  for (bool holder_dies : {false, true}) {
    testing::ScratchDrive drive;
    drive.mkdir("LC");
    auto holder = std::make_unique<NodeLock>();
    ASSERT_EQ(holder->try_take(kLock, "x"), NodeLock::Attempt::Taken);
    NodeLock waiter;
    FakeClock clock(DateTime{2026, 12, 12, 10, 30, 0});

    waiter.watch(kLock);
    EXPECT_EQ(waiter.try_take(kLock, "x"), NodeLock::Attempt::HeldByOther);
    waiter.wait_for_change(clock, 0.2);
    EXPECT_DOUBLE_EQ(clock.slept(), 0.2) << "woken while the lock was held";

    waiter.watch(kLock);
    if (holder_dies)
      holder.reset();
    else
      holder->release();
    waiter.wait_for_change(clock, 0.2);
    EXPECT_DOUBLE_EQ(clock.slept(), 0.2) << (holder_dies ? "death" : "release") << " not seen";
    EXPECT_EQ(waiter.try_take(kLock, "x"), NodeLock::Attempt::Taken);
  }
}

}  // namespace
}  // namespace vk
