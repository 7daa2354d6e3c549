/*
 * Works out the report's first and last day numbers from the options and today, then clips them to
 * the log's years.
 */
#include "report/period.h"

#include <algorithm>

#include "board/log_record.h"
#include "platform/clock.h"

namespace vk {

std::optional<Period> report_period(const ReportOptions& options, std::int64_t today) {
  Period period;
  if (options.since) {
    period.first = *options.since;
    period.last = options.until.value_or(today);
  } else {
    // --days 7 on 2026-07-04 gives 2026-06-28: today is one of the N.
    period.first = today - (options.days.value_or(kDefaultReportDays) - 1);
    period.last = today;
  }
  period.first = std::max(period.first, day_number(kLogWindowFirstYear, 1, 1));
  period.last = std::min(period.last, day_number(kLogWindowLastYear, 12, 31));
  if (period.first > period.last) return std::nullopt;
  return period;
}

}  // namespace vk
