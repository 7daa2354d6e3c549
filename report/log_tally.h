// The period's figures, counted from the activity log in one pass, line by
// line, as it is read: memory grows with the doors, callers and days of the
// period, never with the length of the log.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/figures.h"

namespace vk {

// Names given small numbers, so that each record costs one lookup of each
// name and no copy of it.
class NameTable {
 public:
  // The number of the name, given the next free one when it is new.
  std::uint32_t number(std::string_view name);
  const std::string& name(std::uint32_t number) const { return names_[number]; }
  std::uint32_t size() const { return static_cast<std::uint32_t>(names_.size()); }

 private:
  void grow();
  std::vector<std::uint32_t> slots_;  // a name's number + 1; 0 for a free slot
  std::vector<std::string> names_;
  std::vector<std::size_t> hashes_;
};

class LogTally {
 public:
  explicit LogTally(Period period);

  // One line of the log without its end, as a LineReader gives it; `ended`
  // is false for the log's last bytes when no line end follows them. A line
  // that is no record, or whose date or time is none, counts as damaged; a
  // last line without its end as a partial record (a lone Ctrl-Z there is
  // the end-of-text mark of a DOS copy, not a record).
  void add_line(std::string_view text, bool ended);

  // What the log held so far (LogCounts::found left false).
  const LogCounts& counts() const { return counts_; }

  // The figures of the period. Each ranking holds at most `top` places:
  // highest count first, names in byte order among equal counts; a name
  // that equals the sysop's takes no place, as in the bulletins.
  PeriodFigures figures(long top, std::string_view sysop_name) const;

 private:
  struct DoorTally {
    std::int64_t launches = 0;
    std::int64_t callers = 0;
    std::vector<std::uint64_t> seen;  // one bit per caller number
  };

  std::optional<std::int64_t> day_of(std::string_view date);

  Period period_;
  LogCounts counts_;
  NameTable doors_, callers_;
  std::vector<DoorTally> door_tallies_;
  std::vector<std::int64_t> caller_launches_;
  std::vector<std::int64_t> per_day_;
  std::array<std::int64_t, 24> per_hour_{};
  // Records come in runs of one date: the last date read and its day.
  std::string last_date_;
  std::optional<std::int64_t> last_day_;
};

}  // namespace vk
