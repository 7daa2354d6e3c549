#include "platform/clock.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

TEST(TimedWait, WaitsTheGivenSeconds) {
  FakeClock clock({2026, 7, 4, 21, 15, 0});
  timed_wait(clock, 4);
  EXPECT_EQ(clock.now().time_hhmmss(), "21:15:04");
  timed_wait(clock, 0);
  EXPECT_EQ(clock.slept(), 4);
}

TEST(TimedWait, TargetPastMidnightWaitsForMidnightFirst) {
  FakeClock clock({1993, 7, 4, 23, 59, 59});
  timed_wait(clock, 2);
  DateTime after = clock.now();
  EXPECT_EQ(after.date_mmddyyyy(), "07-05-1993");
  EXPECT_EQ(after.time_hhmmss(), "00:00:01");
  EXPECT_LT(clock.slept(), 2.1);
}

TEST(DateTime, Formats) {
  DateTime t{1993, 7, 4, 9, 5, 7};
  EXPECT_EQ(t.date_mmddyyyy(), "07-04-1993");
  EXPECT_EQ(t.time_hhmmss(), "09:05:07");
}

}  // namespace
}  // namespace vk
