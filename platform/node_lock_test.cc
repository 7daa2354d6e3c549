#include "platform/node_lock.h"

#include <gtest/gtest.h>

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
