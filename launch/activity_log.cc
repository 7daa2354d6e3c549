#include "launch/activity_log.h"

#include "launch/hello_report.h"
#include "launch/launch_command.h"
#include "platform/files.h"
#include "run/text.h"

namespace vk {

std::int64_t log_record_count(std::int64_t length) {
  const std::int64_t record = static_cast<std::int64_t>(kLogRecord);
  std::int64_t whole = length / record, part = length % record;
  if (2 * part > record || (2 * part == record && whole % 2 == 1)) ++whole;
  return whole;
}

std::int64_t whole_log_length(std::int64_t length, std::string_view last_two) {
  std::int64_t partial = length % static_cast<std::int64_t>(kLogRecord);
  return partial == 0 || last_two == "\r\n" ? length : length - partial;
}

std::int64_t whole_log_length(File& log) {
  std::int64_t length = log.size();
  return whole_log_length(length, length >= 2 ? log.read_at(length - 2, 2) : "");
}

namespace {

constexpr size_t kEntryPrefix = 7;  // "[A] .. "

void put(std::string& line, size_t column, std::string_view value) {
  line.replace(column - 1, value.size(), value);
}

}  // namespace

std::string logged_door_name(std::string_view door_text, std::string_view menu_name) {
  if (menu_name == kSpecialMenu) return std::string(door_text);
  if (door_text.size() <= kEntryPrefix) return {};
  return std::string(door_text.substr(kEntryPrefix, door_text.size() - kEntryPrefix - 1));
}

std::string log_record(std::string_view player_name, std::string_view door_name,
                       const DateTime& when) {
  std::string line(78, ' ');
  std::string date = when.date_mmddyyyy();
  put(line, 4, trim_right(fit(player_name, 20)));
  put(line, 30, trim_right(fit(door_name, 25)));
  put(line, 60, date.substr(0, 6) + date.substr(8, 2));
  put(line, 71, when.time_hhmmss().substr(0, 5));
  return line + "\r\n";
}

void append_log_record(Run& run, std::string_view player_name, std::string_view door_text,
                       std::string_view menu_name) {
  File log = File::open(run.livecat(kActivityLog), OpenMode::AppendPlain);
  log.drop_partial_record(kLogRecord, "\r\n");
  log.write(log_record(player_name, logged_door_name(door_text, menu_name), run.clock.now()));
  log.close();
  refresh_recent_activity(run);
}

}  // namespace vk
