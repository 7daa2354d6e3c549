/*
 * Builds the door name a log record shows, and appends records to VELOTRAK.LOG in the LiveCat
 * directory.
 */
#include "launch/activity_log.h"

#include "board/files.h"
#include "board/menu_entry.h"
#include "platform/files.h"

namespace vk {

std::string logged_door_name(std::string_view entry_or_name, bool special) {
  if (special) return std::string(entry_or_name);
  // An entry no longer than its prefix holds no door name and logs as empty.
  if (entry_or_name.size() <= kEntryPrefix) return {};
  return door_name(entry_or_name);
}

void append_log_record(Run& run, const LogRecord& record) {
  File log = open_retrying(run, run.livecat(kActivityLog), OpenMode::AppendPlain);
  log.drop_partial_record(kLogRecord, "\r\n");
  log.write(record.format());
  log.close();
}

}  // namespace vk
