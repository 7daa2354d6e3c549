// A record of the activity log VELOTRAK.LOG: 80 bytes per launch, 78
// characters and CR LF, only ever appended. Readers find the n-th newest
// record 80 * n bytes before the end of the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/files.h"

namespace vk {

inline constexpr size_t kLogRecord = 80;
inline constexpr size_t kLogText = 78;

// A record's four fields as they stand in its bytes, without a copy: for
// a reader that passes over every record of a long log.
struct LogFields {
  std::string_view player;  // trailing blanks dropped
  std::string_view door;    // trailing blanks dropped
  std::string_view date;    // MM-DD-YY in digits
  std::string_view time;    // HH:MM in digits

  // The fields of a record's 78 characters, with or without its CR LF;
  // nothing for a damaged record (see LogRecord::parse).
  static std::optional<LogFields> parse(std::string_view bytes);
};

struct LogRecord {
  std::string player;  // at most 20 characters, no blanks at its end
  std::string door;    // at most 25 characters, no blanks at its end
  std::string date;    // MM-DD-YY
  std::string time;    // HH:MM

  // The record of a launch at `when`: the names cut to their columns.
  static LogRecord of_launch(std::string_view player_name, std::string_view door_name,
                             const DateTime& when);
  // The 80 bytes: player from column 4, door from column 30, date from
  // column 60, time from column 71, blanks elsewhere, then CR LF.
  std::string format() const;
  // A record's 78 characters, with or without its CR LF. Nothing when the
  // length is wrong, the date is not MM-DD-YY or the time not HH:MM in
  // digits, or a blank column holds anything else: a damaged record.
  static std::optional<LogRecord> parse(std::string_view bytes);
};

// A log date has two digits for its year. They are read in a fixed window:
// 80 to 99 are 1980 to 1999, 00 to 79 are 2000 to 2079.
inline constexpr int kLogWindowPivot = 80;
inline constexpr int kLogWindowFirstYear = 1980;
inline constexpr int kLogWindowLastYear = 2079;

// The year of a log date's two digits, read in the window.
int log_year(int two_digits);
// The day (see day_number) of a log date "MM-DD-YY"; nothing when it is not
// a date of the calendar (month 13, 02-30 ...) or not in that form.
std::optional<std::int64_t> log_day(std::string_view date);
// The hour of a log time "HH:MM"; nothing when it is not a time of the
// 24-hour clock (24:00, 12:60 ...) or not in that form. Inline: a report
// asks it of every record.
inline std::optional<int> log_hour(std::string_view time) {
  auto digit = [](char c) { return static_cast<unsigned char>(c - '0') <= 9; };
  if (time.size() != 5 || time[2] != ':' || !digit(time[0]) || !digit(time[1]) || !digit(time[3]) ||
      !digit(time[4]))
    return std::nullopt;
  const int hour = (time[0] - '0') * 10 + (time[1] - '0');
  const int minute = (time[3] - '0') * 10 + (time[4] - '0');
  if (hour > 23 || minute > 59) return std::nullopt;
  return hour;
}

// Reads the dates of a log's records one after the other, as log_day()
// does. The day changes from record to record, the month seldom, so the
// first day of the last month read is kept.
class LogDates {
 public:
  std::optional<std::int64_t> day(std::string_view date);

 private:
  char month_[4] = {};  // the month's two digits and the year's, "MMYY"
  std::int64_t first_day_ = 0;
  int days_ = 0;  // 0 until a month is known, and for a month that is none
};

// Records in a log of `length` bytes: the length over 80, to the nearest
// whole number, a half going to the even one.
std::int64_t log_record_count(std::int64_t length);

// The bytes of a log of `length` bytes, ending in `last_two`, that readers
// count back from: a partial record at the end (no whole number of records,
// and no CR LF at the end), left by an append a crash cut short, is skipped.
std::int64_t whole_log_length(std::int64_t length, std::string_view last_two);
// The same, read from the open log.
std::int64_t whole_log_length(File& log);

}  // namespace vk
