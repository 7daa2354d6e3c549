/*
 * Checks report_period against a table of option sets for a fixed today of 2026-07-04, comparing
 * the ISO dates of the period's ends, or expecting no period where a case gives no first day.
 */
#include "report/period.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace vk {
namespace {

TEST(ReportPeriod, DaysEndTodayAndDatesAreKeptToTheLogsYears) {
  const std::int64_t today = day_number(2026, 7, 4);
  const std::optional<long> none;
  const std::optional<std::int64_t> open;
  // first and last stay empty for the cases where no period may come back; days 99999999 reaches
  // far before 1980 and is clipped to 1980-01-01.
  struct Case {
    std::optional<long> days;
    std::optional<std::int64_t> since, until;
    std::optional<std::string> first, last;
  } cases[] = {
      {none, open, open, "2026-06-28", "2026-07-04"},  // the last seven days
      {1, open, open, "2026-07-04", "2026-07-04"},
      {31, open, open, "2026-06-04", "2026-07-04"},
      {none, day_number(2026, 6, 1), open, "2026-06-01", "2026-07-04"},
      {none, day_number(2026, 6, 1), day_number(2026, 6, 30), "2026-06-01", "2026-06-30"},
      {none, day_number(1970, 1, 1), open, "1980-01-01", "2026-07-04"},
      {99999999, open, open, "1980-01-01", "2026-07-04"},
      {none, day_number(2079, 1, 1), day_number(2100, 1, 1), "2079-01-01", "2079-12-31"},
      {none, day_number(2026, 7, 5), open, std::nullopt, std::nullopt},  // after today
      {none, day_number(1900, 1, 1), day_number(1979, 12, 31), std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    ReportOptions options;
    options.days = c.days;
    options.since = c.since;
    options.until = c.until;
    const std::optional<Period> p = report_period(options, today);
    // A case that yields or withholds a period against expectation stops here, before p is
    // dereferenced below.
    ASSERT_EQ(p.has_value(), c.first.has_value()) << c.first.value_or("none");
    if (!p) continue;
    EXPECT_EQ(iso_date(p->first), *c.first);
    EXPECT_EQ(iso_date(p->last), *c.last);
  }
}

}  // namespace
}  // namespace vk
