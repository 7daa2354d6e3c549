// The days a report covers.
#pragma once

#include <cstdint>
#include <optional>

#include "report/figures.h"
#include "run/command.h"

namespace vk {

// --days N: the N days that end today. --since: from that day to --until,
// or to today. Neither: the last kDefaultReportDays days. The period is
// then cut to the years a log date can name (kLogWindowFirstYear to
// kLogWindowLastYear). Nothing when no day is left: a period that starts
// after today, or lies wholly outside those years.
std::optional<Period> report_period(const ReportOptions& options, std::int64_t today);

}  // namespace vk
