// The figures of a report, as values: the all-time part from the totals
// files and the period's part from the activity log. Every format is a
// pure function of these.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/totals_order.h"
#include "run/count.h"

namespace vk {

// One totals file: VK-MENU.STR (doors) or VK-USER.STR (callers).
struct AllTimePart {
  bool found = true;                      // the file exists (not yet, before the first launch)
  std::string since;                      // its first line as it stands
  std::optional<std::int64_t> since_day;  // that line as a date (MM-DD-YYYY)
  std::vector<RankedRecord> records;      // every record in the bulletins' order
  Count launches;                         // the sum of every count
};

struct DoorFigures {
  long rank = 0;
  std::string name;
  std::int64_t launches = 0;
  std::int64_t callers = 0;  // different callers who started it
};

struct CallerFigures {
  long rank = 0;
  std::string name;
  std::int64_t launches = 0;
};

// The days of a report, first and last included, as day numbers.
struct Period {
  std::int64_t first = 0, last = 0;
  std::int64_t days() const { return last - first + 1; }
};

// What the log held: records read, and what was passed over.
struct LogCounts {
  bool found = false;          // the log exists
  std::int64_t records = 0;    // whole records with a date and time
  std::int64_t in_period = 0;  // of those, records of the period
  std::int64_t damaged = 0;    // lines that are no record, or whose date or time is none
  std::int64_t partial = 0;    // 1 when the log ends in part of a record
};

struct PeriodFigures {
  Period period;
  std::int64_t launches = 0;
  std::int64_t callers = 0;                // different callers
  std::int64_t doors = 0;                  // different doors
  std::vector<DoorFigures> top_doors;      // by launches, then name; at most `top`
  std::vector<CallerFigures> top_callers;  // the same, the sysop left out
  std::vector<std::int64_t> per_day;       // period.first onward, one per day
  std::array<std::int64_t, 24> per_hour{};
};

struct ReportFigures {
  std::string board_name;  // the BBS name of VK-MENU.CFG
  std::string made;        // when the report was made, "YYYY-MM-DD HH:MM"
  long top = 10;           // the length asked of the period's rankings
  AllTimePart doors, callers;
  LogCounts log;
  PeriodFigures period;
};

}  // namespace vk
