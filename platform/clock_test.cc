/*
 * Checks timed_wait on a FakeClock, including a wait across midnight. Also checks the DateTime
 * formats and the calendar functions: date to day number and back, weekday, month length and ISO
 * date reading and writing.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

TEST(TimedWait, WaitsTheGivenSeconds) {
  FakeClock clock({2026, 7, 4, 21, 15, 0});
  timed_wait(clock, 4);
  EXPECT_EQ(clock.now().time_hhmmss(), "21:15:04");
  timed_wait(clock, 0);
  // The zero-second wait sleeps nothing, so the total stays at 4.
  EXPECT_EQ(clock.slept(), 4);
}

TEST(TimedWait, TargetPastMidnightWaitsForMidnightFirst) {
  FakeClock clock({1993, 7, 4, 23, 59, 59});
  timed_wait(clock, 2);
  DateTime after = clock.now();
  EXPECT_EQ(after.date_mmddyyyy(), "07-05-1993");
  EXPECT_EQ(after.time_hhmmss(), "00:00:01");
  // The date rolls to the next day, and the wait costs little more than the 2 seconds asked for.
  EXPECT_LT(clock.slept(), 2.1);
}

TEST(DateTime, Formats) {
  DateTime t{1993, 7, 4, 9, 5, 7};
  EXPECT_EQ(t.date_mmddyyyy(), "07-04-1993");
  EXPECT_EQ(t.time_hhmmss(), "09:05:07");
}

TEST(DayNumber, CountsDaysOfTheCalendar) {
  struct Case {
    int year, month, day;
    std::int64_t number;
    int weekday;  // 0 Sunday
  };
  // Day 0 is 1 January 1970, a Thursday (weekday 4), and earlier days are negative. 2000 is a leap
  // year and 2100 is not, so both century rules are covered.
  const Case cases[] = {
      {1970, 1, 1, 0, 4},       {1969, 12, 31, -1, 3},   {1980, 1, 1, 3652, 2},
      {2000, 2, 29, 11016, 2},  {2000, 3, 1, 11017, 3},  {2026, 7, 4, 20638, 6},
      {2079, 12, 31, 40176, 0}, {1900, 3, 1, -25508, 4}, {2100, 3, 1, 47541, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(day_number(c.year, c.month, c.day), c.number) << c.year << "-" << c.month;
    const DateTime back = date_of_day(c.number);
    EXPECT_EQ(back.year * 10000 + back.month * 100 + back.day,
              c.year * 10000 + c.month * 100 + c.day);
    EXPECT_EQ(weekday(c.number), c.weekday) << c.year << "-" << c.month << "-" << c.day;
  }
  // Every day of two centuries goes there and back, one after the other.
  for (std::int64_t d = day_number(1979, 1, 1); d < day_number(2081, 1, 1); ++d) {
    const DateTime date = date_of_day(d);
    // ASSERT stops at the first failing day instead of reporting thousands.
    ASSERT_EQ(day_number(date.year, date.month, date.day), d);
    ASSERT_GE(date.day, 1);
    ASSERT_LE(date.day, days_in_month(date.year, date.month));
  }
}

TEST(DayNumber, MonthLengths) {
  EXPECT_EQ(days_in_month(2024, 2), 29);
  EXPECT_EQ(days_in_month(2100, 2), 28);
  EXPECT_EQ(days_in_month(2000, 2), 29);
  EXPECT_EQ(days_in_month(2026, 4), 30);
  EXPECT_EQ(days_in_month(2026, 12), 31);
  // Month numbers outside 1 to 12 give 0 rather than failing.
  EXPECT_EQ(days_in_month(2026, 0), 0);
  EXPECT_EQ(days_in_month(2026, 13), 0);
}

TEST(IsoDate, ReadsOnlyDatesOfTheCalendar) {
  EXPECT_EQ(read_iso_date("2026-07-04"), day_number(2026, 7, 4));
  EXPECT_EQ(read_iso_date("2024-02-29"), day_number(2024, 2, 29));
  EXPECT_EQ(iso_date(day_number(1985, 3, 9)), "1985-03-09");
  // Rejects one-digit fields, two-digit years, other separators, impossible dates such as 29
  // February 2026 or 31 April, a trailing blank, an empty string and a sign.
  for (const char* bad :
       {"2026-7-04", "2026-07-4", "26-07-04", "2026/07/04", "2026-13-01", "2026-00-10",
        "2026-02-29", "2026-04-31", "2026-07-00", "2026-07-04 ", "", "abcd-ef-gh", "+026-07-04"})
    EXPECT_EQ(read_iso_date(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace vk
