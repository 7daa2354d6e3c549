#include "board/log_record.h"

#include "run/text.h"

namespace vk {

namespace {

// Columns (from 1) and widths of the fields.
constexpr size_t kPlayerColumn = 4, kPlayerWidth = 20;
constexpr size_t kDoorColumn = 30, kDoorWidth = 25;
constexpr size_t kDateColumn = 60, kDateWidth = 8;
constexpr size_t kTimeColumn = 71, kTimeWidth = 5;

void put(std::string& line, size_t column, std::string_view value) {
  line.replace(column - 1, value.size(), value);
}

std::string_view field(std::string_view text, size_t column, size_t width) {
  return text.substr(column - 1, width);
}

// Digits where `pattern` has '9', the pattern's own character elsewhere.
bool fits_pattern(std::string_view text, std::string_view pattern) {
  if (text.size() != pattern.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    bool digit = text[i] >= '0' && text[i] <= '9';
    if (pattern[i] == '9' ? !digit : text[i] != pattern[i]) return false;
  }
  return true;
}

int two_digits(std::string_view text) {
  return (text[0] - '0') * 10 + (text[1] - '0');
}

std::string_view without_trailing_blanks(std::string_view text) {
  size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

bool all_blank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

LogRecord LogRecord::of_launch(std::string_view player_name, std::string_view door_name,
                               const DateTime& when) {
  std::string date = when.date_mmddyyyy();
  return {trim_right(fit(player_name, kPlayerWidth)), trim_right(fit(door_name, kDoorWidth)),
          date.substr(0, 6) + date.substr(8, 2), when.time_hhmmss().substr(0, 5)};
}

std::string LogRecord::format() const {
  std::string line(kLogText, ' ');
  put(line, kPlayerColumn, std::string_view(player).substr(0, kPlayerWidth));
  put(line, kDoorColumn, std::string_view(door).substr(0, kDoorWidth));
  put(line, kDateColumn, std::string_view(date).substr(0, kDateWidth));
  put(line, kTimeColumn, std::string_view(time).substr(0, kTimeWidth));
  return line + "\r\n";
}

std::optional<LogFields> LogFields::parse(std::string_view bytes) {
  if (bytes.size() == kLogRecord && bytes.ends_with("\r\n")) bytes.remove_suffix(2);
  if (bytes.size() != kLogText) return std::nullopt;
  std::string_view date = field(bytes, kDateColumn, kDateWidth);
  std::string_view time = field(bytes, kTimeColumn, kTimeWidth);
  if (!fits_pattern(date, "99-99-99") || !fits_pattern(time, "99:99")) return std::nullopt;
  // Between and after the fields the record holds only blanks.
  if (!all_blank(bytes.substr(0, kPlayerColumn - 1)) ||
      !all_blank(bytes.substr(kPlayerColumn - 1 + kPlayerWidth,
                              kDoorColumn - kPlayerColumn - kPlayerWidth)) ||
      !all_blank(
          bytes.substr(kDoorColumn - 1 + kDoorWidth, kDateColumn - kDoorColumn - kDoorWidth)) ||
      !all_blank(
          bytes.substr(kDateColumn - 1 + kDateWidth, kTimeColumn - kDateColumn - kDateWidth)) ||
      !all_blank(bytes.substr(kTimeColumn - 1 + kTimeWidth)))
    return std::nullopt;
  return LogFields{without_trailing_blanks(field(bytes, kPlayerColumn, kPlayerWidth)),
                   without_trailing_blanks(field(bytes, kDoorColumn, kDoorWidth)), date, time};
}

std::optional<LogRecord> LogRecord::parse(std::string_view bytes) {
  std::optional<LogFields> fields = LogFields::parse(bytes);
  if (!fields) return std::nullopt;
  return LogRecord{std::string(fields->player), std::string(fields->door),
                   std::string(fields->date), std::string(fields->time)};
}

int log_year(int two_digits) {
  return two_digits >= kLogWindowPivot ? 1900 + two_digits : 2000 + two_digits;
}

std::optional<std::int64_t> log_day(std::string_view date) {
  if (!fits_pattern(date, "99-99-99")) return std::nullopt;
  const int month = two_digits(date.substr(0, 2)), day = two_digits(date.substr(3, 2));
  const int year = log_year(two_digits(date.substr(6, 2)));
  if (day < 1 || day > days_in_month(year, month)) return std::nullopt;
  return day_number(year, month, day);
}

std::optional<int> log_hour(std::string_view time) {
  if (!fits_pattern(time, "99:99")) return std::nullopt;
  const int hour = two_digits(time.substr(0, 2)), minute = two_digits(time.substr(3, 2));
  if (hour > 23 || minute > 59) return std::nullopt;
  return hour;
}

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

}  // namespace vk
