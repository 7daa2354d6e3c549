// Appending a launch to the activity log VELOTRAK.LOG.
#pragma once

#include <string>
#include <string_view>

#include "board/log_record.h"
#include "run/run.h"

namespace vk {

// The door name a log record shows: for a special launch the name as given;
// for a menu entry its door name ("[A] .. Chess" -> "Chess").
std::string logged_door_name(std::string_view entry_or_name, bool special);

// Appends the record to the log (plain open, created when missing) in one
// write, after cutting off a partial record left by a crash.
void append_log_record(Run& run, const LogRecord& record);

}  // namespace vk
