// The four formats of the report, compared on bytes from one set of figures.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "report/all_time.h"
#include "report/ans_format.h"
#include "report/html_format.h"
#include "report/json_format.h"
#include "report/text_format.h"

namespace vk {
namespace {

// Counts the UTF-8 characters of a line: the columns a terminal gives it.
size_t columns(const std::string& line) {
  size_t n = 0;
  for (unsigned char c : line) n += (c & 0xC0) != 0x80;
  return n;
}

ReportFigures figures() {
  ReportFigures f;
  f.board_name = "THE AMBER HARBOR";
  f.made = "2026-07-04 21:15";
  f.top = 3;
  f.doors = all_time_part("06-01-2026",
                          {"Chess,12", "Trade \"Wars\" <2002>,20", "Caf\x82 \\ Noir,2.5"}, "SYSOP");
  f.callers =
      all_time_part("not a date", {"ANN,1", "SYSOP,30", "BOB,1", "CY,99999999999"}, "SYSOP");
  f.log = {true, 12, 5, 1, 1};
  f.period.period = {day_number(2026, 7, 3), day_number(2026, 7, 4)};
  f.period.launches = 5;
  f.period.callers = 3;
  f.period.doors = 2;
  f.period.top_doors = {{1, "Trade \"Wars\" <2002>", 3, 2}, {2, "Caf\x82 \\ Noir", 123456789, 1}};
  f.period.top_callers = {{1, "CY\x1b[2J", 4}, {2, "ANN", 1}};
  f.period.per_day = {2, 3};
  f.period.per_hour[21] = 5;
  return f;
}

TEST(AllTimePart, RanksAsTheBulletinsDo) {
  const AllTimePart part =
      all_time_part("07-04-2026", {" SYSOP ,5", "ANN,1", "BOB,1", "CY,2"}, "SYSOP");
  ASSERT_EQ(part.records.size(), 4u);
  // The exchange sort: SYSOP, then CY, then BOB before ANN.
  EXPECT_EQ(part.records[0].name, "SYSOP ");  // leading blanks dropped, as the bulletins show it
  EXPECT_EQ(part.records[0].rank, 0);
  EXPECT_EQ(part.records[1].name, "CY");
  EXPECT_EQ(part.records[1].rank, 1);
  EXPECT_EQ(part.records[2].name, "BOB");
  EXPECT_EQ(part.records[3].name, "ANN");
  EXPECT_EQ(part.records[3].rank, 3);
  EXPECT_EQ(part.launches.text(), "9");
  EXPECT_EQ(part.since_day, day_number(2026, 7, 4));
  for (const char* not_a_date : {"", "7-4-2026", "2026-07-04", "02-30-2026", "07-04-2026 "})
    EXPECT_EQ(storage_date_day(not_a_date), std::nullopt) << not_a_date;
}

TEST(TextReport, FitsEightyColumnsAndShowsEveryFigure) {
  const std::string text = text_report(figures());
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(columns(line), 80u) << line;
  // A ranked row: rank in 4 columns, the name in 40, the counts in 10 each.
  auto row = [](const std::string& rank, const std::string& name, size_t name_columns,
                const std::string& launches, const std::string& callers = "") {
    std::string line = "  " + std::string(4 - rank.size(), ' ') + rank + "  " + name +
                       std::string(40 - name_columns, ' ') +
                       std::string(10 - std::min<size_t>(10, launches.size()), ' ') + launches;
    if (!callers.empty()) line += std::string(10 - callers.size(), ' ') + callers;
    return line + "\n";
  };
  for (const std::string& line :
       {row("1", "Trade \"Wars\" <2002>", 19, "3", "2"),
        // CP437 as UTF-8, one column for each character.
        row("2", "Caf\xc3\xa9 \\ Noir", 11, "123456789", "1"),
        row("1", "CY\xe2\x86\x90[2J", 6, "4"), row("1", "CY", 2, "99999999999"),
        row("3", "Caf\xc3\xa9 \\ Noir", 11, "2.5"), row("", "SYSOP (sysop, no rank)", 22, "30"),
        std::string("    Fri 2026-07-03         2  ####################\n"),
        std::string("    Sat 2026-07-04         3  ##############################\n"),
        std::string("    21:00-21:59             5  ##############################\n"),
        std::string("    20:00-20:59             0  \n"),
        // 12 + 20 + 2.5, each sum rounded to whole as the bulletins keep it.
        std::string("  doors since 06-01-2026: 34 launches, 3 doors\n"),
        std::string("  12 records read, 5 of them in the period\n"),
        std::string("  1 damaged line and 1 partial last record skipped\n")})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST(JsonReport, EscapesNamesAndWritesCountsAsNumbers) {
  const std::string json = json_report(figures());
  for (const char* part :
       {R"({"rank": 1, "name": "Trade \"Wars\" <2002>", "launches": 3, "callers": 2})",
        "{\"rank\": 2, \"name\": \"Caf\xc3\xa9 \\\\ Noir\", \"launches\": 123456789, \"callers\": "
        "1}",
        "{\"rank\": 1, \"name\": \"CY\xe2\x86\x90[2J\", \"launches\": 4}",
        R"({"rank": 3, "name": "Caf)", R"( Noir", "launches": 2.5})",
        R"({"rank": 1, "name": "CY", "launches": 99999999999})", R"("since": "not a date",)",
        R"("since_date": null,)", R"("since_date": "2026-06-01",)", R"("launches": 34,)",
        R"("format": "vk-menu-report",)", R"("version": 1,)", R"("year_window": {)",
        R"({"date": "2026-07-04", "launches": 3})"})
    EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
  // Every control character of a name reaches a script as a glyph.
  for (unsigned char c : json) EXPECT_TRUE(c >= 32 || c == '\n') << int(c);
}

TEST(HtmlReport, EscapesNamesAndFetchesNothing) {
  const std::string html = html_report(figures());
  for (const char* part :
       {"<td class=\"name\">Trade &quot;Wars&quot; &lt;2002&gt;</td><td class=\"launches\">3</td>"
        "<td class=\"callers\">2</td>",
        "<td class=\"name\">Caf\xc3\xa9 \\ Noir</td><td class=\"launches\">123456789</td>",
        "<meta charset=\"utf-8\">", "<meta name=\"viewport\"",
        "<div class=\"bar\" style=\"width:100.0%\">", "data-launches=\"5\" style=\"height:100.0%\"",
        "<td class=\"rank\">&ndash;</td><td class=\"name\">SYSOP <small>(sysop, no rank)</small>"})
    EXPECT_NE(html.find(part), std::string::npos) << part;
  EXPECT_EQ(html.find("<2002>"), std::string::npos);
  for (const char* outside : {"http", "src=", "url(", "@import", "<script", "<link"})
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
}

TEST(AnsReport, FramesEveryLineAndShowsNoCallerAnEscape) {
  const std::string ans = ans_report(figures(), "5,6");
  const std::string cyan = "\x1b[36m", green = "\x1b[32m", reset = "\x1b[0;1m";
  EXPECT_EQ(ans.substr(0, 6), "\x1b[2J\r\n");
  size_t framed = 0;
  for (size_t at = 6; at < ans.size();) {
    const size_t end = ans.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    const std::string line = ans.substr(at, end - at);
    at = end + 2;
    if (line.empty()) continue;  // the pause line of each report
    ++framed;
    const bool row = line.compare(10, green.size(), green) == 0;
    const std::string prefix = std::string(10, ' ') + (row ? green : cyan);
    ASSERT_EQ(line.substr(0, prefix.size()), prefix) << line;
    ASSERT_EQ(line.substr(line.size() - reset.size()), reset) << line;
    // 58 columns between the two sides, as in the statistics bulletins.
    EXPECT_EQ(line.size(), prefix.size() + 60 + reset.size()) << line;
    EXPECT_EQ(line.find('\x1b', prefix.size()), line.size() - reset.size()) << line;
  }
  EXPECT_GT(framed, 20u);
  EXPECT_NE(ans.find("\xB3      1. CY [2J"), std::string::npos);
  // A count wider than its column shows its last digits, as the bulletins do.
  EXPECT_NE(ans.find("Caf\x82 \\ Noir                23456789        1"), std::string::npos);
  ReportFigures quiet = figures();
  quiet.period.top_doors.clear();
  EXPECT_NE(ans_report(quiet, "2,1").find("No launches in these days"), std::string::npos);
}

}  // namespace
}  // namespace vk
