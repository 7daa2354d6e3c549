#include "report/html_format.h"

#include <algorithm>
#include <cstdio>

#include "board/files.h"
#include "board/log_record.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "report/columns.h"

namespace vk {

namespace {

constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

constexpr std::string_view kStyle = R"(
:root { color-scheme: light dark; --ink: #1d1d1f; --paper: #fbfaf7; --rule: #d8d3c8;
        --muted: #6b665c; --bar: #b5651d; --band: #f1ece1; }
@media (prefers-color-scheme: dark) {
  :root { --ink: #ece9e2; --paper: #17161a; --rule: #3a3740; --muted: #a49f95;
          --bar: #e0a050; --band: #24222a; }
}
* { box-sizing: border-box; }
body { margin: 0; background: var(--paper); color: var(--ink);
       font: 16px/1.45 system-ui, -apple-system, "Segoe UI", Roboto, sans-serif; }
main { max-width: 62rem; margin: 0 auto; padding: 1rem 1rem 3rem; }
header h1 { margin: .5rem 0 0; font-size: 1.7rem; }
header p { margin: .2rem 0 1rem; color: var(--muted); }
h2 { font-size: 1.2rem; margin: 2rem 0 .5rem; }
.figures { display: flex; flex-wrap: wrap; gap: .75rem; }
.figures div { flex: 1 1 9rem; background: var(--band); border-radius: .6rem; padding: .6rem .9rem; }
.figures b { display: block; font-size: 1.9rem; font-variant-numeric: tabular-nums; }
table { border-collapse: collapse; width: 100%; }
th, td { padding: .3rem .5rem; text-align: left; border-bottom: 1px solid var(--rule);
         vertical-align: middle; }
th { font-size: .85rem; color: var(--muted); font-weight: 600; }
.rank, .launches, .callers, .count { text-align: right; font-variant-numeric: tabular-nums;
                                     white-space: nowrap; width: 1%; }
.name { overflow-wrap: anywhere; }
.chart { width: 35%; }
.bar { height: .75rem; background: var(--bar); border-radius: 2px; min-width: 2px; }
.hours { display: flex; align-items: flex-end; gap: 2px; height: 9rem;
         border-bottom: 1px solid var(--rule); }
.hours div { flex: 1; background: var(--bar); border-radius: 2px 2px 0 0; min-height: 1px; }
.hour-marks { display: flex; color: var(--muted); font-size: .75rem; }
.hour-marks span { flex: 1; }
details { margin: 1rem 0; }
summary { cursor: pointer; font-weight: 600; }
footer { margin-top: 2.5rem; color: var(--muted); font-size: .85rem; }
@media (max-width: 40rem) {
  body { font-size: 15px; }
  main { padding: .5rem .6rem 2rem; }
  .chart { display: none; }
  th, td { padding: .3rem .3rem; }
}
)";

class Page {
 public:
  void add(std::string_view text) { html_.append(text); }
  void line(std::string_view text) {
    html_.append(text);
    html_ += '\n';
  }
  std::string take() { return std::move(html_); }

 private:
  std::string html_;
};

std::string number(std::int64_t n) {
  return std::to_string(n);
}

// The width of a bar as a share of the largest, in per cent.
std::string share(std::int64_t value, std::int64_t most) {
  const double percent =
      most > 0 ? 100.0 * static_cast<double>(value) / static_cast<double>(most) : 0;
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", percent);
  return text;
}

std::string bar_cell(std::int64_t value, std::int64_t most) {
  if (value <= 0) return "<td class=\"chart\"></td>";
  return "<td class=\"chart\"><div class=\"bar\" style=\"width:" + share(value, most) +
         "\"></div></td>";
}

void period_part(const PeriodFigures& p, Page& page) {
  page.line("<section class=\"figures\" id=\"figures\">");
  page.line("<div><b id=\"launches\">" + number(p.launches) + "</b>launches</div>");
  page.line("<div><b id=\"callers\">" + number(p.callers) + "</b>different callers</div>");
  page.line("<div><b id=\"doors\">" + number(p.doors) + "</b>different doors</div>");
  page.line("</section>");

  page.line("<h2>Top doors</h2>");
  page.line(
      "<table id=\"top-doors\"><thead><tr><th class=\"rank\">#</th><th>Door</th>"
      "<th class=\"launches\">Launches</th><th class=\"callers\">Callers</th>"
      "<th class=\"chart\"></th></tr></thead><tbody>");
  const std::int64_t most_door = p.top_doors.empty() ? 0 : p.top_doors.front().launches;
  for (const DoorFigures& d : p.top_doors)
    page.line("<tr><td class=\"rank\">" + number(d.rank) + "</td><td class=\"name\">" +
              html_text(d.name) + "</td><td class=\"launches\">" + number(d.launches) +
              "</td><td class=\"callers\">" + number(d.callers) + "</td>" +
              bar_cell(d.launches, most_door) + "</tr>");
  page.line("</tbody></table>");
  if (p.top_doors.empty()) page.line("<p>No door was started in this period.</p>");

  page.line("<h2>Top callers</h2>");
  page.line(
      "<table id=\"top-callers\"><thead><tr><th class=\"rank\">#</th><th>Caller</th>"
      "<th class=\"launches\">Launches</th><th class=\"chart\"></th></tr></thead><tbody>");
  const std::int64_t most_caller = p.top_callers.empty() ? 0 : p.top_callers.front().launches;
  for (const CallerFigures& c : p.top_callers)
    page.line("<tr><td class=\"rank\">" + number(c.rank) + "</td><td class=\"name\">" +
              html_text(c.name) + "</td><td class=\"launches\">" + number(c.launches) + "</td>" +
              bar_cell(c.launches, most_caller) + "</tr>");
  page.line("</tbody></table>");

  page.line("<h2>Launches per day</h2>");
  page.line(
      "<table id=\"per-day\"><thead><tr><th>Day</th><th class=\"launches\">Launches</th>"
      "<th class=\"chart\"></th></tr></thead><tbody>");
  const std::int64_t most_day =
      p.per_day.empty() ? 0 : *std::max_element(p.per_day.begin(), p.per_day.end());
  for (std::size_t k = 0; k < p.per_day.size(); ++k) {
    const std::int64_t day = p.period.first + static_cast<std::int64_t>(k);
    page.line("<tr><td><time datetime=\"" + iso_date(day) + "\">" + kWeekdays[weekday(day)] + " " +
              iso_date(day) + "</time></td><td class=\"launches\">" + number(p.per_day[k]) +
              "</td>" + bar_cell(p.per_day[k], most_day) + "</tr>");
  }
  page.line("</tbody></table>");

  page.line("<h2>Launches by hour of the day</h2>");
  const std::int64_t most_hour = *std::max_element(p.per_hour.begin(), p.per_hour.end());
  page.add("<div class=\"hours\" id=\"per-hour\">");
  for (int h = 0; h < 24; ++h) {
    char title[64];
    std::snprintf(title, sizeof title, "%02d:00-%02d:59: %lld launches", h, h,
                  static_cast<long long>(p.per_hour[h]));
    page.add("<div title=\"" + std::string(title) + "\" data-launches=\"" + number(p.per_hour[h]) +
             "\" style=\"height:" + share(p.per_hour[h], most_hour) + "\"></div>");
  }
  page.line("</div>");
  page.line(
      "<div class=\"hour-marks\"><span>00</span><span>06</span><span>12</span>"
      "<span>18</span></div>");
}

void all_time_part(std::string_view id, std::string_view what, std::string_view file,
                   const AllTimePart& part, Page& page) {
  if (!part.found) {
    page.line("<p id=\"" + std::string(id) + "\">" + std::string(what) + ": " + html_text(file) +
              " not found: no launch has been counted yet.</p>");
    return;
  }
  page.line("<details id=\"" + std::string(id) + "\"><summary>" + std::string(what) + " since " +
            html_text(part.since) + ": " + part.launches.text() + " launches, " +
            number(static_cast<std::int64_t>(part.records.size())) + " " +
            std::string(what == "Doors" ? "doors" : "callers") + "</summary>");
  page.line(
      "<table><thead><tr><th class=\"rank\">#</th><th>Name</th>"
      "<th class=\"count\">Launches</th></tr></thead><tbody>");
  for (const RankedRecord& r : part.records)
    page.line("<tr><td class=\"rank\">" + (r.rank > 0 ? number(r.rank) : "&ndash;") +
              "</td><td class=\"name\">" + html_text(r.name) +
              (r.rank > 0 ? "" : " <small>(sysop, no rank)</small>") + "</td><td class=\"count\">" +
              count_number(r.count) + "</td></tr>");
  page.line("</tbody></table></details>");
}

}  // namespace

std::string html_text(std::string_view cp437) {
  std::string out;
  for (char c : cp437_text_to_utf8(cp437)) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string html_report(const ReportFigures& f) {
  Page page;
  const Period& period = f.period.period;
  const std::string span = iso_date(period.first) + " to " + iso_date(period.last);
  page.line("<!DOCTYPE html>");
  page.line("<html lang=\"en\">");
  page.line("<head>");
  page.line("<meta charset=\"utf-8\">");
  page.line("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
  page.line("<meta name=\"generator\" content=\"vk-menu --report\">");
  page.line("<title>Door games at " + html_text(f.board_name) + ", " + span + "</title>");
  page.line("<style>" + std::string(kStyle) + "</style>");
  page.line("</head>");
  page.line("<body>");
  page.line("<main>");
  page.line("<header><h1>Door games at " + html_text(f.board_name) + "</h1>");
  page.line("<p id=\"period\" data-first=\"" + iso_date(period.first) + "\" data-last=\"" +
            iso_date(period.last) + "\">" + span + " (" + number(period.days()) +
            (period.days() == 1 ? " day" : " days") + ")</p></header>");
  period_part(f.period, page);
  page.line("<h2>All time</h2>");
  page.line(
      "<p>From the board's totals, ranked as its bulletins rank them; the sysop takes no "
      "rank.</p>");
  all_time_part("all-time-doors", "Doors", kGameStorage.create, f.doors, page);
  all_time_part("all-time-callers", "Callers", kUserStorage.create, f.callers, page);
  page.line("<footer><p id=\"log\">Made " + f.made + " from VELOTRAK.LOG: " +
            (f.log.found ? number(f.log.records) + " records read, " + number(f.log.in_period) +
                               " in the period; " + number(f.log.damaged) + " damaged lines and " +
                               number(f.log.partial) + " partial last records skipped."
                         : std::string("not found.")) +
            " Two-digit years 80-99 are " + number(kLogWindowFirstYear) + "-1999, 00-79 are 2000-" +
            number(kLogWindowLastYear) + ".</p></footer>");
  page.line("</main>");
  page.line("</body>");
  page.line("</html>");
  return page.take();
}

}  // namespace vk
