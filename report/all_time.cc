/*
 * Makes a totals file's all-time part: the records are sorted, ranked against the sysop's name and
 * summed, and the date line is kept both as text and as a day.
 */
#include "report/all_time.h"

#include <utility>

#include "platform/clock.h"

namespace vk {

std::optional<std::int64_t> storage_date_day(std::string_view line) {
  if (line.size() != 10 || line[2] != '-' || line[5] != '-') return std::nullopt;
  // The same date written the other way round.
  std::string iso = std::string(line.substr(6, 4)) + "-" + std::string(line.substr(0, 2)) + "-" +
                    std::string(line.substr(3, 2));
  return read_iso_date(iso);
}

AllTimePart all_time_part(std::string_view first_line, std::vector<std::string> records,
                          std::string_view sysop_name) {
  sort_records(records);
  RankedTotals ranked = rank_records(records, sysop_name);
  AllTimePart part;
  part.since = std::string(first_line);
  part.since_day = storage_date_day(first_line);
  part.records = std::move(ranked.records);
  part.launches = ranked.sum;
  return part;
}

}  // namespace vk
