#include "report/json_format.h"

#include "board/log_record.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "report/columns.h"

namespace vk {

namespace {

// The report is written straight into one text, field after field: the
// lists of a large board run to megabytes, and are never copied whole.
class Json {
 public:
  explicit Json(std::string& out) : out_(out) {}

  // Opens an object or array as the value of `name` (no name inside an
  // array or at the top), on a line of its own.
  void open(std::string_view name, char bracket) {
    start(name);
    out_ += bracket;
    ++depth_;
    first_ = true;
  }
  void close(char bracket) {
    --depth_;
    if (!first_) newline();
    out_ += bracket;
    first_ = false;
  }
  // A field whose value is already JSON text.
  void raw(std::string_view name, std::string_view value) {
    start(name);
    out_ += value;
  }
  void number(std::string_view name, std::int64_t value) { raw(name, std::to_string(value)); }
  void text(std::string_view name, std::string_view cp437) {
    start(name);
    append_string(cp437);
  }
  void date(std::string_view name, std::int64_t day) {
    start(name);
    out_ += '"';
    out_ += iso_date(day);
    out_ += '"';
  }
  // A whole object on one line, as a member of an array.
  class Row {
   public:
    Row(Json& json) : json_(json) {
      json_.start("");
      json_.out_ += '{';
    }
    ~Row() { json_.out_ += '}'; }
    Row& raw(std::string_view name, std::string_view value) {
      field(name);
      json_.out_ += value;
      return *this;
    }
    Row& number(std::string_view name, std::int64_t value) {
      return raw(name, std::to_string(value));
    }
    Row& text(std::string_view name, std::string_view cp437) {
      field(name);
      json_.append_string(cp437);
      return *this;
    }

   private:
    void field(std::string_view name) {
      if (!first_) json_.out_ += ", ";
      first_ = false;
      json_.out_ += '"';
      json_.out_ += name;
      json_.out_ += "\": ";
    }
    Json& json_;
    bool first_ = true;
  };

  void append_string(std::string_view cp437) {
    out_ += '"';
    for (char c : cp437) {
      const auto byte = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') out_ += '\\';
      if (byte >= 32 && byte < 127)
        out_ += c;
      else
        out_ += cp437_to_utf8(byte);
    }
    out_ += '"';
  }

 private:
  void newline() {
    out_ += '\n';
    out_.append(static_cast<std::size_t>(2 * depth_), ' ');
  }
  void start(std::string_view name) {
    if (depth_ > 0) {
      if (!first_) out_ += ',';
      newline();
    }
    first_ = false;
    if (!name.empty()) {
      out_ += '"';
      out_ += name;
      out_ += "\": ";
    }
  }

  std::string& out_;
  int depth_ = 0;
  bool first_ = true;
};

void all_time(Json& json, std::string_view name, const AllTimePart& part) {
  json.open(name, '{');
  json.raw("found", part.found ? "true" : "false");
  json.text("since", part.since);
  if (part.since_day)
    json.date("since_date", *part.since_day);
  else
    json.raw("since_date", "null");
  json.raw("launches", part.launches.text());
  json.number("entries", static_cast<std::int64_t>(part.records.size()));
  json.open("list", '[');
  for (const RankedRecord& r : part.records)
    Json::Row(json)
        .raw("rank", r.rank > 0 ? std::to_string(r.rank) : "null")
        .text("name", r.name)
        .raw("launches", count_number(r.count));
  json.close(']');
  json.close('}');
}

void this_period(Json& json, const PeriodFigures& p, long top) {
  json.open("this_period", '{');
  json.number("launches", p.launches);
  json.number("callers", p.callers);
  json.number("doors", p.doors);
  json.number("top", top);
  json.open("top_doors", '[');
  for (const DoorFigures& d : p.top_doors)
    Json::Row(json)
        .number("rank", d.rank)
        .text("name", d.name)
        .number("launches", d.launches)
        .number("callers", d.callers);
  json.close(']');
  json.open("top_callers", '[');
  for (const CallerFigures& c : p.top_callers)
    Json::Row(json).number("rank", c.rank).text("name", c.name).number("launches", c.launches);
  json.close(']');
  json.open("per_day", '[');
  for (std::size_t k = 0; k < p.per_day.size(); ++k)
    Json::Row(json)
        .raw("date", "\"" + iso_date(p.period.first + static_cast<std::int64_t>(k)) + "\"")
        .number("launches", p.per_day[k]);
  json.close(']');
  std::string per_hour = "[";
  for (int h = 0; h < 24; ++h) per_hour += (h ? ", " : "") + std::to_string(p.per_hour[h]);
  json.raw("per_hour", per_hour + "]");
  json.close('}');
}

}  // namespace

std::string json_string(std::string_view cp437) {
  std::string out;
  Json(out).append_string(cp437);
  return out;
}

std::string json_report(const ReportFigures& f) {
  std::string out;
  out.reserve(4096 +
              64 * (f.doors.records.size() + f.callers.records.size() + f.period.per_day.size()));
  Json json(out);
  json.open("", '{');
  json.text("format", "vk-menu-report");
  json.number("version", kReportJsonVersion);
  json.text("board", f.board_name);
  json.text("made", f.made);
  json.open("period", '{');
  json.date("first", f.period.period.first);
  json.date("last", f.period.period.last);
  json.number("days", f.period.period.days());
  json.close('}');
  json.open("log", '{');
  json.raw("found", f.log.found ? "true" : "false");
  json.number("records", f.log.records);
  json.number("in_period", f.log.in_period);
  json.number("damaged", f.log.damaged);
  json.number("partial", f.log.partial);
  json.open("year_window", '{');
  json.number("first", kLogWindowFirstYear);
  json.number("last", kLogWindowLastYear);
  json.close('}');
  json.close('}');
  this_period(json, f.period, f.top);
  json.open("all_time", '{');
  all_time(json, "doors", f.doors);
  all_time(json, "callers", f.callers);
  json.close('}');
  json.close('}');
  out += '\n';
  return out;
}

}  // namespace vk
