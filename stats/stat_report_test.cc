/*
 * Tests pin the helpers the statistics report builds on: output_codes, framed_line, the frame
 * lines, record_line and total_text. They then check build_report for sysop exclusion, hand-edited
 * records, sums past 64 bits, cutting to the frame and an empty storage file.
 */
#include "stats/stat_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fault.h"

namespace vk {
namespace {

const std::string kEsc = "\x1b";
const std::string kBar = "\xB3";  // │

// When not plain, only "Y" and "N" choose codes. Lowercase "y" and the empty setting leave every
// text empty, with clear_doors_report set.
TEST(StatReport, OutputCodesFollowTheSwitchAndTheSetting) {
  const struct {
    PlainText plain;
    const char* at_codes;
    OutputCodes codes;
  } cases[] = {
      {PlainText::Yes, "Y", {"", "", kEsc + "[2J", "", false}},
      {PlainText::Yes, "N", {"", "", kEsc + "[2J", "", false}},
      {PlainText::No, "Y", {"@6F@", "@07@", "@CLS@", "@PAUSE@", true}},
      {PlainText::No, "N", {kEsc + "[33m", kEsc + "[0;1m", kEsc + "[2J", "", false}},
      {PlainText::No, "y", {"", "", "", "", true}},
      {PlainText::No, "", {"", "", "", "", true}},
  };
  for (const auto& c : cases) {
    OutputCodes codes = output_codes(c.plain, c.at_codes, "2,1");
    EXPECT_EQ(codes.prefix, c.codes.prefix) << c.at_codes;
    EXPECT_EQ(codes.suffix, c.codes.suffix) << c.at_codes;
    EXPECT_EQ(codes.clear, c.codes.clear) << c.at_codes;
    EXPECT_EQ(codes.pause, c.codes.pause) << c.at_codes;
    EXPECT_EQ(codes.clear_doors_report, c.codes.clear_doors_report) << c.at_codes;
  }
}

TEST(StatReport, FramedLineCentresWithTheOddShareOnTheLeft) {
  const OutputCodes plain;
  const struct {
    std::string text;
    size_t left, right;
  } cases[] = {
      {"LIVE DOOR USAGE REPORT", 18, 18},
      {"Live Door Game                 Times Played", 7, 8},
      {" ", 29, 28},
      {"  ", 28, 28},
      {std::string(58, 'x'), 0, 0},
      {std::string(57, 'x'), 1, 0},
      {std::string(55, 'x'), 1, 2},
      {"", 29, 29},
  };
  // Each case fixes the blanks on each side for one width. A 58-wide text gets none, and the empty
  // text gets 29 on each side.
  for (const auto& c : cases) {
    EXPECT_EQ(framed_line(c.text, plain), std::string(10, ' ') + kBar + std::string(c.left, ' ') +
                                              c.text + std::string(c.right, ' ') + kBar)
        << '"' << c.text << '"';
  }
  // Over-wide text throws instead of being cut. Callers must cut storage texts first.
  EXPECT_THROW(framed_line(std::string(59, 'x'), plain), Fault);
}

TEST(StatReport, LinesCarryThePrefixAndSuffix) {
  const OutputCodes codes{"@6F@", "@07@", "@CLS@", "@PAUSE@", true};
  // Each line is ten blanks, the prefix, the framed text and then the suffix.
  EXPECT_EQ(framed_line("LIVE DOOR USAGE REPORT", codes),
            "          @6F@\xB3                  LIVE DOOR USAGE REPORT                  \xB3@07@");
  EXPECT_EQ(top_frame_line(codes), "          @6F@\xD5" + std::string(58, '\xCD') + "\xB8@07@");
  EXPECT_EQ(bottom_frame_line(codes), "          @6F@\xD4" + std::string(58, '\xCD') + "\xBE@07@");
}

TEST(StatReport, RecordLineCutsTheNameAndRightAlignsTheCount) {
  const OutputCodes plain;
  const std::string kTen(10, ' ');
  const struct {
    const char* name;
    const char* count;
    std::string between_bars;
  } cases[] = {
      {"BOB KING", "40", kTen + "BOB KING" + std::string(28, ' ') + "40" + kTen},
      {"KIM A VERY LONG PLAYER NAME XYZ", "2",
       kTen + "KIM A VERY LONG PLAYER NA" + std::string(12, ' ') + "2" + kTen},
      {"Usurper", "1234567", kTen + "Usurper" + std::string(25, ' ') + "234567" + kTen},
      {"", "", std::string(58, ' ')},
  };
  for (const auto& c : cases) {
    std::string line = record_line(c.name, c.count, plain);
    EXPECT_EQ(line, std::string(10, ' ') + kBar + c.between_bars + kBar) << c.name;
    EXPECT_EQ(line.size(), 10u + 1 + 58 + 1);
  }
}

TEST(StatReport, TotalsAreWrittenWithTheSignPlace) {
  const struct {
    const char* value;
    const char* text;
  } cases[] = {
      {"0", " 0"},         {"255", " 255"},
      {"40000", " 40000"}, {"5000000000", " 5000000000"},
      {"-3", "-3"},        {"100000000000000000000000000", " 100000000000000000000000000"}};
  for (const auto& c : cases) EXPECT_EQ(total_text(Count::read(c.value)), c.text);
}

// The record lines of a report: the lines between the heading block and the
// totals, found by their width.
std::vector<std::string> names_listed(const std::vector<std::string>& lines) {
  std::vector<std::string> names;
  for (const std::string& line : lines)
    if (line.size() == 70 && line.substr(11, 10) == std::string(10, ' ') && line[21] != ' ')
      names.push_back(line.substr(21, 25).substr(0, line.substr(21, 25).find_last_not_of(' ') + 1));
  return names;
}

TEST(StatReport, SysopTakesNoRankButCountsInTheTotals) {
  // Two records match the sysop name once both are trimmed. They take no rank, but they still add
  // 50 and 8 to the sum: 50 + 9 + 8 + 1 + 1 + 10 = 79. The lowercase record differs in case, so it
  // is ranked.
  std::vector<std::string> records = {"DIDE VEVU,50", "ANN,9", " DIDE VEVU ,8", "BOB,1",
                                      "dide vevu,1"};
  for (int i = 1; i <= 10; ++i) records.push_back("P" + std::to_string(i) + ",1");
  int seen = 0;
  Report callers = build_report(ReportPart::Callers, "01-15-2026", records, " DIDE VEVU ",
                                OutputCodes{}, [&seen] { ++seen; });
  // The hook counts all 15 records, including the two skipped ones.
  EXPECT_EQ(seen, 15);
  const std::vector<std::string> top = {"ANN", "BOB", "dide vevu", "P1", "P2",
                                        "P3",  "P4",  "P5",        "P6", "P7"};
  EXPECT_EQ(names_listed(callers.stat_lines), top);
  EXPECT_EQ(names_listed(callers.screen_lines), top);
  EXPECT_EQ(callers.stat_lines[callers.stat_lines.size() - 5],
            framed_line("Total Live Doors Entered =  79", OutputCodes{}));
  EXPECT_EQ(callers.stat_lines[callers.stat_lines.size() - 4],
            framed_line("Total Live Door Users =  15", OutputCodes{}));

  Report doors = build_report(ReportPart::Doors, "01-15-2026", records, "DIDE VEVU", OutputCodes{});
  // The doors stat list keeps all 13 ranked records, while its screen list stops at ten.
  EXPECT_EQ(names_listed(doors.stat_lines).size(), 13u);
  EXPECT_EQ(names_listed(doors.screen_lines), top);
}

TEST(StatReport, HandEditedRecordsAreListedAndSummedWhole) {
  // The total is kept whole: each fraction rounds half to even as it is added.
  const std::vector<std::string> records = {"LOOSE LINE", "A,2.5", "B,2.5"};
  Report report =
      build_report(ReportPart::Doors, "07-04-2026", records, "DIDE VEVU", OutputCodes{});
  const std::vector<std::string> names = {"LOOSE LINE", "A", "B"};
  EXPECT_EQ(names_listed(report.stat_lines), names);
  // With default codes the stat lines open with the clear line, so the first record line is at
  // index 7. Counted from the end, size - 5 is the entries total.
  EXPECT_EQ(report.stat_lines[7], record_line("LOOSE LINE", "", OutputCodes{}));
  EXPECT_EQ(report.stat_lines[report.stat_lines.size() - 5],
            framed_line("Total Live Doors Entered =  4", OutputCodes{}));
}

TEST(StatReport, LargeCountsAreSummedToTheLastDigit) {
  const std::vector<std::string> records = {"A,10000000000000000000000000", "B,9223372036854775808",
                                            "C,1", "D,0.5"};
  Report report =
      build_report(ReportPart::Doors, "07-04-2026", records, "DIDE VEVU", OutputCodes{});
  // The record lines keep their six columns: the last six digits.
  EXPECT_EQ(report.stat_lines[7], record_line("A", "000000", OutputCodes{}));
  EXPECT_EQ(report.stat_lines[8], record_line("B", "775808", OutputCodes{}));
  EXPECT_EQ(report.stat_lines[report.stat_lines.size() - 5],
            framed_line("Total Live Doors Entered =  10000009223372036854775810", OutputCodes{}));
}

TEST(StatReport, TextsFromTheStorageFileAreCutToTheFrame) {
  // A first line and a count edited by hand, each far wider than the frame.
  const std::string since(200, 'D');
  const std::string count(60, '9');
  Report report =
      build_report(ReportPart::Doors, since, {"A," + count}, "DIDE VEVU", OutputCodes{});
  // "Since " takes 6 columns and the date keeps 52, which is 58 in all. Likewise, the 28-column
  // label with its sign place leaves 30 digits.
  EXPECT_EQ(report.stat_lines[4], framed_line("Since " + since.substr(0, 52), OutputCodes{}));
  EXPECT_EQ(report.stat_lines[report.stat_lines.size() - 5],
            framed_line("Total Live Doors Entered =  " + count.substr(0, 30), OutputCodes{}));
  for (const std::string& line : report.stat_lines)
    EXPECT_LE(line.size(), 10u + 1 + 58 + 1) << line;
}

TEST(StatReport, EmptyStorageGivesZeroTotals) {
  // With no records, both totals are zero. With default codes the clear and pause lines are empty
  // texts at the two ends.
  Report report = build_report(ReportPart::Callers, "07-04-2026", {}, "DIDE VEVU", OutputCodes{});
  const std::vector<std::string> expected_stat = {
      "",
      top_frame_line(OutputCodes{}),
      framed_line("Velotrak Menu V0.995", OutputCodes{}),
      framed_line("LIVE DOOR USAGE REPORT", OutputCodes{}),
      framed_line("Since 07-04-2026", OutputCodes{}),
      framed_line("Top 10 Game Players               Times Played", OutputCodes{}),
      framed_line(" ", OutputCodes{}),
      framed_line(" ", OutputCodes{}),
      framed_line("Total Live Doors Entered =  0", OutputCodes{}),
      framed_line("Total Live Door Users =  0", OutputCodes{}),
      framed_line("  ", OutputCodes{}),
      bottom_frame_line(OutputCodes{}),
      "",
  };
  EXPECT_EQ(report.stat_lines, expected_stat);
}

}  // namespace
}  // namespace vk
