#include "report/json_format.h"

#include "board/log_record.h"
#include "platform/clock.h"
#include "platform/cp437.h"

namespace vk {

namespace {

std::string field(std::string_view name, std::string_view value) {
  return "\"" + std::string(name) + "\": " + std::string(value);
}

std::string number(std::int64_t n) {
  return std::to_string(n);
}

// The items, one a line at `indent`, as a JSON array.
std::string array(const std::vector<std::string>& items, std::string_view indent) {
  if (items.empty()) return "[]";
  std::string out = "[\n";
  for (std::size_t k = 0; k < items.size(); ++k)
    out += std::string(indent) + "  " + items[k] + (k + 1 < items.size() ? ",\n" : "\n");
  return out + std::string(indent) + "]";
}

// The fields as a JSON object, one a line at `indent`.
std::string object(const std::vector<std::string>& fields, std::string_view indent) {
  std::string out = "{\n";
  for (std::size_t k = 0; k < fields.size(); ++k)
    out += std::string(indent) + "  " + fields[k] + (k + 1 < fields.size() ? ",\n" : "\n");
  return out + std::string(indent) + "}";
}

// The same on one line.
std::string inline_object(const std::vector<std::string>& fields) {
  std::string out = "{";
  for (std::size_t k = 0; k < fields.size(); ++k) out += (k ? ", " : "") + fields[k];
  return out + "}";
}

std::string all_time(const AllTimePart& part, std::string_view indent) {
  std::vector<std::string> list;
  list.reserve(part.records.size());
  for (const RankedRecord& r : part.records)
    list.push_back(inline_object({field("rank", r.rank > 0 ? number(r.rank) : "null"),
                                  field("name", json_string(r.name)),
                                  field("launches", Count::read(r.count).text())}));
  const std::string inner = std::string(indent) + "  ";
  return object(
      {field("since", json_string(part.since)),
       field("since_date", part.since_day ? "\"" + iso_date(*part.since_day) + "\"" : "null"),
       field("launches", part.launches.text()),
       field("entries", number(static_cast<std::int64_t>(part.records.size()))),
       field("list", array(list, inner))},
      indent);
}

std::string this_period(const PeriodFigures& p, long top) {
  std::vector<std::string> doors, callers, days, hours;
  for (const DoorFigures& d : p.top_doors)
    doors.push_back(inline_object(
        {field("rank", number(d.rank)), field("name", json_string(d.name)),
         field("launches", number(d.launches)), field("callers", number(d.callers))}));
  for (const CallerFigures& c : p.top_callers)
    callers.push_back(
        inline_object({field("rank", number(c.rank)), field("name", json_string(c.name)),
                       field("launches", number(c.launches))}));
  for (std::size_t k = 0; k < p.per_day.size(); ++k)
    days.push_back(inline_object(
        {field("date", "\"" + iso_date(p.period.first + static_cast<std::int64_t>(k)) + "\""),
         field("launches", number(p.per_day[k]))}));
  std::string per_hour = "[";
  for (int h = 0; h < 24; ++h) per_hour += (h ? ", " : "") + number(p.per_hour[h]);
  per_hour += "]";
  return object(
      {field("launches", number(p.launches)), field("callers", number(p.callers)),
       field("doors", number(p.doors)), field("top", number(top)),
       field("top_doors", array(doors, "    ")), field("top_callers", array(callers, "    ")),
       field("per_day", array(days, "    ")), field("per_hour", per_hour)},
      "  ");
}

}  // namespace

std::string json_string(std::string_view cp437) {
  std::string out = "\"";
  for (char c : cp437_text_to_utf8(cp437)) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string json_report(const ReportFigures& f) {
  const std::string period =
      inline_object({field("first", "\"" + iso_date(f.period.period.first) + "\""),
                     field("last", "\"" + iso_date(f.period.period.last) + "\""),
                     field("days", number(f.period.period.days()))});
  const std::string log =
      object({field("found", f.log.found ? "true" : "false"),
              field("records", number(f.log.records)), field("in_period", number(f.log.in_period)),
              field("damaged", number(f.log.damaged)), field("partial", number(f.log.partial)),
              field("year_window", inline_object({field("first", number(kLogWindowFirstYear)),
                                                  field("last", number(kLogWindowLastYear))}))},
             "  ");
  const std::string all = object(
      {field("doors", all_time(f.doors, "    ")), field("callers", all_time(f.callers, "    "))},
      "  ");
  return object(
             {field("format", "\"vk-menu-report\""), field("version", number(kReportJsonVersion)),
              field("board", json_string(f.board_name)), field("made", "\"" + f.made + "\""),
              field("period", period), field("log", log),
              field("this_period", this_period(f.period, f.top)), field("all_time", all)},
             "") +
         "\n";
}

}  // namespace vk
