// Counting a log for the report. The input is a whole VELOTRAK.LOG: any
// bytes, the damaged and the cut short included. Its lines are split here
// byte by byte (a Ctrl-Z being a byte like any other in a log) and given to
// the tally one by one, as the report reads them. Every line is a record,
// a damaged line or the partial last record, never a fault; a record is
// exactly a line of 78 characters with blanks, digits, "-" and ":" in their
// columns and a date and time of the calendar and the clock; and the
// period's figures add up however the lines fall.
#include <cstdint>
#include <numeric>
#include <string>

#include "fuzz/fuzz_target.h"
#include "platform/clock.h"
#include "report/log_tally.h"

namespace {

using vk::fuzz::require;

bool digits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Written out again from the record's columns, so the target does not check
// the parse with itself.
bool is_record(std::string_view line) {
  if (line.size() != 78) return false;
  for (size_t at : {0, 1, 2, 23, 24, 25, 26, 27, 28, 54, 55, 56, 57, 58, 67, 68, 69, 75, 76, 77})
    if (line[at] != ' ') return false;
  const std::string_view date = line.substr(59, 8), time = line.substr(70, 5);
  if (date[2] != '-' || date[5] != '-' || time[2] != ':') return false;
  if (!digits(date.substr(0, 2)) || !digits(date.substr(3, 2)) || !digits(date.substr(6, 2)) ||
      !digits(time.substr(0, 2)) || !digits(time.substr(3, 2)))
    return false;
  const int month = std::stoi(std::string(date.substr(0, 2)));
  const int day = std::stoi(std::string(date.substr(3, 2)));
  const int yy = std::stoi(std::string(date.substr(6, 2)));
  const int year = yy >= 80 ? 1900 + yy : 2000 + yy;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int lengths[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1 || day > lengths[month - 1]) return false;
  return std::stoi(std::string(time.substr(0, 2))) < 24 &&
         std::stoi(std::string(time.substr(3, 2))) < 60;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view log = vk::fuzz::input_text(data, size);
  // A period over every day the log's years can name.
  vk::LogTally tally({vk::day_number(1980, 1, 1), vk::day_number(2079, 12, 31)});
  std::int64_t records = 0, damaged = 0, partial = 0;
  size_t start = 0;
  while (start < log.size()) {
    size_t end = start;
    while (end < log.size() && log[end] != '\r' && log[end] != '\n') ++end;
    const std::string_view line = log.substr(start, end - start);
    const bool ended = end < log.size();
    tally.add_line(line, ended);
    if (!ended)
      partial += line != "\x1a";
    else if (is_record(line))
      ++records;
    else
      ++damaged;
    start = end + 1;
    if (ended && log[end] == '\r' && start < log.size() && log[start] == '\n') ++start;
  }
  const vk::LogCounts counts = tally.counts();
  require(counts.records == records, "a record is a line of 78 characters in the record's form");
  require(counts.damaged == damaged, "every other ended line is damaged");
  require(counts.partial == partial, "an unended last line is a partial record");
  require(counts.in_period == records, "every record falls in the window's years");

  // A sysop's name longer than any name a record holds, so every name ranks
  // (an empty one would leave out the callers without a name, as the
  // bulletins do).
  const vk::PeriodFigures f = tally.figures(1000000, std::string(30, 'S'));
  require(f.launches == records, "the period's launches are its records");
  require(std::accumulate(f.per_day.begin(), f.per_day.end(), std::int64_t{0}) == records,
          "the days add up to the launches");
  require(std::accumulate(f.per_hour.begin(), f.per_hour.end(), std::int64_t{0}) == records,
          "the hours add up to the launches");
  std::int64_t by_doors = 0, by_callers = 0;
  for (const vk::DoorFigures& d : f.top_doors) {
    by_doors += d.launches;
    require(d.callers >= 1 && d.callers <= d.launches && d.callers <= f.callers,
            "a door's callers are at least one and at most its launches");
  }
  for (const vk::CallerFigures& c : f.top_callers) by_callers += c.launches;
  require(by_doors == records && by_callers == records, "doors and callers add up");
  require(static_cast<std::int64_t>(f.top_doors.size()) == f.doors &&
              static_cast<std::int64_t>(f.top_callers.size()) == f.callers,
          "with room for all, every door and caller is ranked");
  for (size_t k = 1; k < f.top_doors.size(); ++k)
    require(f.top_doors[k - 1].launches > f.top_doors[k].launches ||
                (f.top_doors[k - 1].launches == f.top_doors[k].launches &&
                 f.top_doors[k - 1].name < f.top_doors[k].name),
            "doors are ranked by launches, then name");
  return 0;
}
