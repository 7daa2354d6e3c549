// The activity log VELOTRAK.LOG: one 80-byte record (78 characters, CR LF)
// per door launch, only ever appended. Readers find the n-th newest record
// 80 * n bytes before the end of the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/files.h"
#include "run/run.h"

namespace vk {

inline constexpr std::string_view kActivityLog = "VELOTRAK.LOG";
inline constexpr size_t kLogRecord = 80;

// Records in a log of `length` bytes: the length over 80, to the nearest
// whole number, a half going to the even one.
std::int64_t log_record_count(std::int64_t length);

// The bytes of a log of `length` bytes, ending in `last_two`, that readers
// count back from: a partial record at the end (no whole number of records,
// and no CR LF at the end), left by an append a crash cut short, is skipped.
std::int64_t whole_log_length(std::int64_t length, std::string_view last_two);
// The same, read from the open log.
std::int64_t whole_log_length(File& log);

// The door name a log record shows: for the menu "OTHER" the door text as
// given; otherwise the entry text with its comma minus the "[A] .. " prefix
// and the comma.
std::string logged_door_name(std::string_view door_text, std::string_view menu_name);

// The 80 bytes of a record: player (first 20 characters, trailing blanks
// dropped) from column 4, door name (first 25) from column 30, MM-DD-YY from
// column 60, HH:MM from column 71, blanks elsewhere, then CR LF.
std::string log_record(std::string_view player_name, std::string_view door_name,
                       const DateTime& when);

// Appends the record of a launch to the log (plain open, created when
// missing) in one write, after cutting off a partial record left by a
// crash, and then refreshes the recent activity report in the hello files.
void append_log_record(Run& run, std::string_view player_name, std::string_view door_text,
                       std::string_view menu_name);

}  // namespace vk
