/*
 * Checks read_command and read_command_line against tables of inputs. The tables cover the job
 * each tail selects and the text it shows, the words a launch carries, and which report argument
 * lists give a report and which give a usage error whose message begins as listed. Each row is
 * checked on its own, and its input is echoed in any failure message.
 */
#include "run/command.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace vk {
namespace {

TEST(Command, EachTailAsksForOneJob) {
  struct Case {
    const char* tail;
    Job job;
    const char* text;
  } cases[] = {
      {"", Job::None, ""},
      {"   ", Job::None, ""},
      {"/A", Job::PlainBulletins, "/A"},
      {"/b", Job::Bulletins, "/B"},
      {"  /ZERO", Job::ZeroCounts, "/ZERO"},
      {"/zero", Job::ZeroCounts, "/ZERO"},
      {"/C", Job::ConfigureHome, "/C"},
      {"/O", Job::ConfigureHere, "/O"},
      {"/U", Job::Upgrade, "/U"},
      // A switch is the whole tail: anything more is a launch command, which
      // the launch then refuses.
      {"/B ", Job::Launch, "/B"},
      {"/B X", Job::Launch, "/B X"},
      {"/UPDATE", Job::Launch, "/UPDATE"},
      {"space a 3", Job::Launch, "SPACE A 3"},
      {"/SPECIAL [TRADE WARS] 3", Job::SpecialLaunch, "/SPECIAL [TRADE WARS] 3"},
      {"/special <x> 3", Job::SpecialLaunch, "/SPECIAL <X> 3"},
      {"/SPECIAL", Job::Launch, "/SPECIAL"},
  };
  // Both the job and the shown text are checked, so case and blanks are tested along with the job
  // chosen.
  for (const Case& c : cases) {
    Command command = read_command(c.tail);
    EXPECT_EQ(command.job, c.job) << c.tail;
    EXPECT_EQ(command.text, c.text) << c.tail;
  }
}

TEST(Command, OnlyLaunchesCarryWords) {
  // A switch leaves the launch words empty.
  EXPECT_EQ(read_command("/B").launch.menu_name, "");
  Command launch = read_command("games b 4");
  EXPECT_EQ(launch.launch.menu_name, "GAMES");
  // A lower-case door letter comes back in capitals, inside brackets.
  EXPECT_EQ(launch.launch.door, "[B]");
  EXPECT_EQ(launch.launch.node_number, "4");
  // The special form keeps the name as typed; the launch cleans it.
  Command special = read_command("/SPECIAL [TRADE,WARS] 3");
  // The comma stays in the door name, because launch_words only strips the two delimiters.
  EXPECT_EQ(special.launch.door, "TRADE,WARS");
  EXPECT_EQ(special.launch.node_number, "3");
}

TEST(CommandLine, ReportOptionsAreReadOrRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* problem;  // empty: a report
  } cases[] = {
      {{"--report"}, ""},
      {{"--report", "--days", "7", "--top", "3", "--format", "json"}, ""},
      {{"--format", "html", "--report", "--since", "2026-06-01", "--until", "2026-06-30"}, ""},
      {{"--report", "--since", "2026-06-01", "--output", "-"}, ""},
      {{"--report", "--days", "0"}, "--days 0: give a whole number of at least 1"},
      {{"--report", "--days", "-3"}, "--days -3: give a whole number"},
      {{"--report", "--days", "7x"}, "--days 7x: give a whole number"},
      {{"--report", "--top", "0"}, "--top 0: give a whole number"},
      {{"--report", "--top"}, "--top needs a value"},
      {{"--report", "--since", "2026-02-30"}, "--since 2026-02-30: give a date of the calendar"},
      {{"--report", "--since", "06/01/2026"}, "--since 06/01/2026: give a date"},
      {{"--report", "--format", "pdf"}, "--format pdf: the formats are text, json, html and ans"},
      {{"--report", "--format", "JSON"}, "--format JSON: the formats are"},
      {{"--report", "--days", "7", "--since", "2026-06-01"}, "--days and --since cannot be given"},
      {{"--report", "--until", "2026-06-01"}, "--until needs --since"},
      {{"--report", "--since", "2026-06-02", "--until", "2026-06-01"},
       "--until 2026-06-01 is before --since 2026-06-02"},
      {{"--report", "--output", ""}, "--output needs a file name"},
      {{"--report", "/B"}, "--report takes no command words: /B"},
      {{"--report", "--user", "ANN"}, "--dropfile and --user belong to a launch"},
      {{"--days", "7", "/B"}, "--days belongs to --report"},
      {{"--output", "x.txt", "SPACE", "A", "1"}, "--output belongs to --report"},
  };
  for (const Case& c : cases) {
    const Command command = read_command_line(c.args);
    std::string words;
    for (const std::string& w : c.args) words += w + " ";
    // An empty expected problem marks a row that must give Job::Report. The usage problem is
    // printed to show why it did not.
    if (*c.problem == 0) {
      EXPECT_EQ(command.job, Job::Report) << words << command.usage_problem;
    } else {
      EXPECT_EQ(command.job, Job::UsageError) << words;
      // rfind from position 0 matches only at the start, so each row lists just the beginning of
      // its message, and "--days 0" and "--days -3" can share one prefix.
      EXPECT_EQ(command.usage_problem.rfind(c.problem, 0), 0u) << words << command.usage_problem;
    }
  }
  // With no report options the defaults hold: no period and no output file, ten places, and text.
  const ReportOptions plain = read_command_line({"--report"}).report;
  EXPECT_FALSE(plain.days || plain.since || plain.until || plain.output);
  EXPECT_EQ(plain.top, 10);
  EXPECT_EQ(plain.format, ReportFormat::Text);
  // -q before --report is accepted, and the output path is kept exactly as given.
  const ReportOptions full =
      read_command_line({"-q", "--report", "--since", "2026-06-01", "--until", "2026-06-30",
                         "--top", "25", "--format", "ans", "--output", "/srv/www/doors.ans"})
          .report;
  EXPECT_EQ(full.since, read_iso_date("2026-06-01"));
  EXPECT_EQ(full.until, read_iso_date("2026-06-30"));
  EXPECT_EQ(full.top, 25);
  EXPECT_EQ(full.format, ReportFormat::Ans);
  EXPECT_EQ(full.output, "/srv/www/doors.ans");
  EXPECT_EQ(read_command_line({"--report", "--days", "30"}).report.days, 30);
  // -h given after valid report options still wins.
  EXPECT_EQ(read_command_line({"--report", "--days", "7", "-h"}).job, Job::Help);
}

}  // namespace
}  // namespace vk
