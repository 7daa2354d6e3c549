// The recent activity report: after every launch the board's hello files get
// a framed list of the four newest records of the activity log, with Wildcat
// @-codes or with ANSI sequences, once the log holds more than five records.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run/run.h"

namespace vk {

inline constexpr size_t kReportRecords = 4;
// The bytes at the end of the log that hold the four newest records.
inline constexpr size_t kReportTail = 320;

using NewestRecords = std::array<std::string, kReportRecords>;

// The four newest records, newest first, from the last 320 bytes of the log:
// the newest without its line feed, the others with CR LF.
NewestRecords newest_records(std::string_view tail);

// The hello files to write, in order: ANSI 1, then ASCII 1 unless it is
// ANSI 1, ANSI 2 unless it is ANSI 1, ASCII 2 unless it is ASCII 1 or ANSI 2;
// empty settings are left out.
std::vector<std::string> report_targets(const Config& config);

// The lines of the report for one hello file: heading lines chosen by the
// path and the @-codes flag, the frame with the title and column header, the
// four records (their first 76 columns), the bottom and the ending.
std::vector<std::string> report_lines(std::string_view path, const NewestRecords& records,
                                      const Config& config);

// Rewrites the hello files from the log when it holds more than five
// records: each written into a temporary beside it, which is then put in its
// place (a hello file that cannot be replaced keeps what it had).
void refresh_recent_activity(Run& run);

}  // namespace vk
