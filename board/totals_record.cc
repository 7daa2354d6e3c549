/*
 * Parses, formats and rewrites the "key,count" records of a totals file. split_totals_line cuts a
 * line at its first comma without copying, and TotalsRecord::parse builds on it. counted_line uses
 * is_record_of to pick out the key's record and writes a counted copy of it, leaving every other
 * line, the date line included, exactly as it was.
 */
#include "board/totals_record.h"

#include "run/text.h"

namespace vk {

namespace {

// `s` without blanks at its ends, without a copy.
std::string_view trimmed(std::string_view s) {
  // Only the space character is trimmed, not tabs. Once b is found, find_last_not_of cannot miss,
  // so for "  ab " b is 2, the last is 3 and the result is "ab".
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

std::optional<std::pair<std::string_view, std::string_view>> split_totals_line(
    std::string_view line) {
  size_t comma = line.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  return std::pair{line.substr(0, comma), line.substr(comma + 1)};
}

std::optional<TotalsRecord> TotalsRecord::parse(std::string_view line) {
  auto fields = split_totals_line(line);
  if (!fields) return std::nullopt;
  return TotalsRecord{std::string(fields->first), std::string(fields->second)};
}

TotalsRecord TotalsRecord::first(std::string_view key) {
  return {std::string(key), "1"};
}

std::string TotalsRecord::format() const {
  return name + "," + count;
}

std::string TotalsRecord::shown_name() const {
  return trim_left(name);
}

std::string TotalsRecord::count_text() const {
  return trim(count);
}

Count TotalsRecord::value() const {
  return Count::read(count);
}

TotalsRecord TotalsRecord::counted() const {
  return {shown_name(), counted_text(count_text())};
}

TotalsRecord TotalsRecord::zeroed() const {
  return {shown_name(), "0"};
}

bool is_record_of(std::string_view line, std::string_view key) {
  // A key of blanks trims to empty, so it matches a line whose name is blank: "  ,4" is a record
  // of "".
  std::string_view wanted = trimmed(key);
  // Most lines are other keys' records, and their first letter tells.
  if (!wanted.empty() && !line.empty() && line[0] != ' ' && line[0] != wanted[0]) return false;
  auto fields = split_totals_line(line);
  return fields && trimmed(fields->first) == wanted;
}

std::string counted_line(std::string_view line, std::string_view key) {
  if (!is_record_of(line, key)) return std::string(line);
  // parse cannot give nothing here, because is_record_of is true only for a line that holds a
  // comma.
  return TotalsRecord::parse(line)->counted().format();
}

}  // namespace vk
