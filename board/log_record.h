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
