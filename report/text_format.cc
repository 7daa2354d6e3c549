/*
 * Renders the report figures as 80-column plain text: a heading, the period's totals, rankings and
 * per-day and per-hour bars, the all-time lists, then the log's counts. Each line is built in
 * CP437 and turned into UTF-8 as Lines takes it, so widths count characters, not bytes.
 */
#include "report/text_format.h"

#include <algorithm>

#include "board/files.h"
#include "board/log_record.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "report/columns.h"

namespace vk {

namespace {

constexpr std::size_t kWidth = 80;
constexpr std::size_t kBar = 30;
// weekday() of a day number indexes this table, so it must yield 0 for Sunday up to 6 for
// Saturday.
constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Lines are built in CP437, whose characters are one column each, and each
// becomes UTF-8 as it is added.
class Lines {
 public:
  void add(std::string_view line = "") {
    text_ += cp437_text_to_utf8(line);
    text_ += '\n';
  }
  // Moves the text out, so call it once after the last add; the Lines is not to be used again.
  std::string utf8() { return std::move(text_); }

 private:
  std::string text_;
};

// plural(1, "day", "days") gives "1 day"; plural(0, "day", "days") gives "0 days".
std::string plural(std::int64_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// "    1  Name .....   12   3": the rank (or blanks), the name, the counts.
std::string ranked_row(long rank, std::string_view name, std::string_view launches,
                       std::string_view callers = "") {
  // A rank of 0 or less leaves the rank column blank, as heading rows use it; the row is
  // 2+4+2+40+10 = 58 columns, 68 with the callers column.
  std::string row = "  " + (rank > 0 ? right_in(rank, 4) : std::string(4, ' ')) + "  " +
                    left_in(name, 40) + right_in(launches, 10);
  if (!callers.empty()) row += right_in(callers, 10);
  return row;
}

void period_part(const PeriodFigures& p, long top, Lines& out) {
  out.add("THE PERIOD  " + iso_date(p.period.first) + " to " + iso_date(p.period.last) + " (" +
          plural(p.period.days(), "day", "days") + ")");
  out.add("  " + plural(p.launches, "launch", "launches") + " by " +
          plural(p.callers, "different caller", "different callers") + " of " +
          plural(p.doors, "different door", "different doors"));
  out.add();
  out.add(
      ranked_row(0, "Top doors (of " + std::to_string(top) + " places)", "Launches", "Callers"));
  for (const DoorFigures& d : p.top_doors)
    out.add(ranked_row(d.rank, d.name, std::to_string(d.launches), std::to_string(d.callers)));
  if (p.top_doors.empty()) out.add("        (no launches)");
  out.add();
  out.add(ranked_row(0, "Top callers (the sysop left out)", "Launches"));
  for (const CallerFigures& c : p.top_callers)
    out.add(ranked_row(c.rank, c.name, std::to_string(c.launches)));
  if (p.top_callers.empty()) out.add("        (no launches)");
  out.add();

  out.add("  Launches per day");
  // max_element on an empty per_day would return end(), which must not be dereferenced, so an
  // empty period scales its bars to 0.
  const std::int64_t most_in_a_day =
      p.per_day.empty() ? 0 : *std::max_element(p.per_day.begin(), p.per_day.end());
  for (std::size_t k = 0; k < p.per_day.size(); ++k) {
    // per_day[k] counts the k-th day of the period, so k = 0 is period.first.
    const std::int64_t day = p.period.first + static_cast<std::int64_t>(k);
    out.add("    " + std::string(kWeekdays[weekday(day)]) + " " + iso_date(day) +
            right_in(p.per_day[k], 10) + "  " + bar(p.per_day[k], most_in_a_day, kBar, '#'));
  }
  out.add();
  out.add("  Launches by hour of the day");
  const std::int64_t most_in_an_hour = *std::max_element(p.per_hour.begin(), p.per_hour.end());
  for (int h = 0; h < 24; ++h) {
    char hours[16];
    // Hour 9 gives "09:00-09:59", eleven characters, which fit the 16-byte buffer with its
    // terminator.
    std::snprintf(hours, sizeof hours, "%02d:00-%02d:59", h, h);
    out.add("    " + std::string(hours) + right_in(p.per_hour[h], 14) + "  " +
            bar(p.per_hour[h], most_in_an_hour, kBar, '#'));
  }
}

void all_time_list(std::string_view what, std::string_view file, const AllTimePart& part,
                   Lines& out) {
  // A missing totals file is written as a line, not raised as a fault: nothing has been counted
  // yet.
  if (!part.found) {
    out.add("  " + std::string(what) + ": " + std::string(file) +
            " not found: no launch has been counted yet");
    out.add();
    return;
  }
  out.add("  " + std::string(what) + " since " + part.since + ": " + part.launches.text() +
          " launches, " + std::to_string(part.records.size()) + " " + std::string(what));
  // A rank of 0 marks the sysop's record: listed with its count, labelled, and given no place.
  for (const RankedRecord& r : part.records)
    out.add(r.rank > 0 ? ranked_row(r.rank, r.name, count_number(r.count))
                       : ranked_row(0, r.name + " (sysop, no rank)", count_number(r.count)));
  out.add();
}

}  // namespace

std::string text_report(const ReportFigures& f) {
  Lines out;
  std::string heading = "VK-MENU REPORT  " + f.board_name;
  const std::string made = "made " + f.made;
  // made goes at the right edge only when at least one blank can precede it: a 20-character
  // heading and a 21-character made get 39 blanks, ending at column 80.
  if (heading.size() + made.size() + 1 <= kWidth)
    heading += std::string(kWidth - heading.size() - made.size(), ' ') + made;
  out.add(heading);
  out.add(std::string(kWidth, '='));
  out.add();
  period_part(f.period, f.top, out);
  out.add();
  out.add("ALL TIME  (the totals files, ranked as the bulletins rank them)");
  all_time_list("doors", kGameStorage.create, f.doors, out);
  all_time_list("callers", kUserStorage.create, f.callers, out);
  out.add("THE LOG  VELOTRAK.LOG");
  if (!f.log.found) {
    out.add("  not found: no launch has been logged yet");
  } else {
    out.add("  " + plural(f.log.records, "record", "records") + " read, " +
            std::to_string(f.log.in_period) + " of them in the period");
    out.add("  " + plural(f.log.damaged, "damaged line", "damaged lines") + " and " +
            plural(f.log.partial, "partial last record", "partial last records") + " skipped");
  }
  out.add("  Two-digit years: 80-99 are " + std::to_string(kLogWindowFirstYear) +
          "-1999, 00-79 are 2000-" + std::to_string(kLogWindowLastYear) + ".");
  return out.utf8();
}

}  // namespace vk
