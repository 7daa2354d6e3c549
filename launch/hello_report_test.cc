/*
 * Tests the recent activity report in two ways. The pure tests compare report_targets,
 * newest_records and report_lines against lines built independently here: frame_top and
 * record_line redraw the box from literal bytes, and report joins a heading, that frame, the
 * records and an ending. HelloReportOnDisk logs launches on a scratch drive through
 * append_log_record and refresh_recent_activity, then compares the hello files byte for byte.
 */
#include "launch/hello_report.h"

#include <gtest/gtest.h>

#include "board/log_record.h"
#include "launch/activity_log.h"
#include "tests/scratch.h"

namespace vk {
namespace {

const std::string kEsc = "\x1b";

std::string rule(char left, char right) {
  // The rules are redrawn from literal bytes instead of calling the code's own helper, so a wrong
  // byte there shows up as a mismatch.
  return left + std::string(76, '\xCD') + right;
}

// The frame of every report: top, title, column header, separator.
std::vector<std::string> frame_top() {
  // The title row has 18 blanks before the title and 15 after, and the header row has 2 before and
  // 3 after, each 76 columns inside the frame.
  return {rule('\xC9', '\xBB'),
          "\xBA" + std::string(18, ' ') + "Velotrak Menu System Recent Activity Report" +
              std::string(15, ' ') + "\xBA",
          "\xBA  Live Door User               Game Played                  Date     Time   \xBA",
          rule('\xCC', '\xB9')};
}

std::string record_line(const std::string& record) {
  // Only the first 76 bytes are kept and no padding is added, so this matches records at least 76
  // long with no trailing blanks in that span.
  std::string inside = record.substr(0, 76);
  return "\xBA" + inside + "\xBA";
}

NewestRecords sample_records() {
  NewestRecords records;
  // Minutes 10 to 13 give each record its own time.
  for (size_t n = 0; n < 4; ++n)
    records[n] = LogRecord::of_launch("PLAYER " + std::to_string(n), "Door " + std::to_string(n),
                                      {1993, 7, 4, 21, static_cast<int>(10 + n), 0})
                     .format();
  return records;
}

std::vector<std::string> report(std::vector<std::string> heading, const NewestRecords& records,
                                std::vector<std::string> ending) {
  std::vector<std::string> lines = heading;
  for (const std::string& line : frame_top()) lines.push_back(line);
  for (const std::string& record : records) lines.push_back(record_line(record));
  for (const std::string& line : ending) lines.push_back(line);
  return lines;
}

TEST(HelloReport, RecordCountRoundsHalfToEven) {
  struct Case {
    std::int64_t length, count;
  } cases[] = {{0, 0}, {400, 5}, {439, 5}, {440, 6}, {480, 6}, {520, 6}, {600, 8}};
  // Lengths are divided by 80 and halves go to the even count: 440 (5.5) gives 6, 520 (6.5) gives
  // 6 and 600 (7.5) gives 8, while 439 stays at 5.
  for (const Case& c : cases) EXPECT_EQ(log_record_count(c.length), c.count) << c.length;
}

TEST(HelloReport, NewestRecordsComeFirst) {
  std::string tail;
  // The tail lists records oldest first, so the 4s come first and the 1s last; only the newest
  // loses its LF.
  for (char c : std::string("4321")) tail += std::string(78, c) + "\r\n";
  NewestRecords records = newest_records(tail);
  EXPECT_EQ(records[0], std::string(78, '1') + "\r");
  EXPECT_EQ(records[1], std::string(78, '2') + "\r\n");
  EXPECT_EQ(records[2], std::string(78, '3') + "\r\n");
  EXPECT_EQ(records[3], std::string(78, '4') + "\r\n");
}

TEST(HelloReport, EachHelloFileOnceUnlessTheRulesSayTwice) {
  struct Case {
    const char *ansi1, *ascii1, *ansi2, *ascii2;
    std::vector<std::string> targets;
  } cases[] = {
      {"", "", "", "", {}},
      {"A1", "B1", "A2", "B2", {"A1", "B1", "A2", "B2"}},
      {"A1", "A1", "", "", {"A1"}},
      {"A1", "", "A1", "", {"A1"}},
      {"A1", "X", "X", "", {"A1", "X", "X"}},
      {"", "B1", "A2", "B1", {"B1", "A2"}},
      {"", "", "A2", "A2", {"A2"}},
      {"A1", "", "", "A1", {"A1", "A1"}},
  };
  for (const Case& c : cases) {
    Config config;
    config.ansi_hello1 = c.ansi1;
    config.ascii_hello1 = c.ascii1;
    config.ansi_hello2 = c.ansi2;
    config.ascii_hello2 = c.ascii2;
    // In "A1","X","X", X is written twice because ANSI 2 is checked only against ANSI 1; ASCII 2
    // equal to ANSI 1 is written twice for the same reason, while ASCII 2 equal to ASCII 1 is
    // dropped.
    EXPECT_EQ(report_targets(config), c.targets) << c.ansi1 << c.ascii1 << c.ansi2 << c.ascii2;
  }
}

TEST(HelloReport, HeadingAndEndingFollowThePath) {
  NewestRecords records = sample_records();
  const std::string clear = kEsc + "[2J ";
  const std::string bottom = rule('\xC8', '\xBC');
  const std::string reset = kEsc + "[0;1m";
  const std::string ten = std::string(10, ' ');
  Config config;
  config.colour_codes = "2,1";
  config.at_codes = "N";

  // One path set as both ANSI 1 and ASCII 1 gets both heading lines and the ANSI ending's reset.
  config.ansi_hello1 = config.ascii_hello1 = "C:\\DISP\\HELLO.BBS";
  EXPECT_EQ(report_lines("C:\\DISP\\HELLO.BBS", records, config),
            report({clear + kEsc + "[33m", clear}, records, {bottom, reset, ten}));

  config.ansi_hello1 = "C:\\DISP\\OTHER.BBS";
  config.ansi_hello2 = "C:\\DISP\\HELLO.BBS";
  // As ANSI 2, the heading uses the second colour, which the expected lines show to be the same as
  // the reset sequence.
  EXPECT_EQ(report_lines("C:\\DISP\\HELLO.BBS", records, config),
            report({clear + reset, clear}, records, {bottom, reset, ten}));
  EXPECT_EQ(report_lines("C:\\DISP\\OTHER.BBS", records, config),
            report({clear + kEsc + "[33m"}, records, {bottom, reset, ten}));

  config.ascii_hello1 = "";
  config.ascii_hello2 = "C:\\DISP\\PLAIN.ASC";
  // A path that matches only ASCII 2 gets the clear line and no reset.
  EXPECT_EQ(report_lines("C:\\DISP\\PLAIN.ASC", records, config),
            report({clear}, records, {bottom, ten}));

  // With @-codes, the heading and ending do not depend on the path.
  config.at_codes = "Y";
  for (const char* path : {"C:\\DISP\\OTHER.BBS", "C:\\DISP\\PLAIN.ASC"})
    EXPECT_EQ(report_lines(path, records, config),
              report({"@CLS@ @6F@"}, records, {bottom + "@0E@"}));
}

TEST(HelloReport, WholeRecordsOfLongNamesAreShown) {
  NewestRecords records;
  records.fill(LogRecord::of_launch("TWENTY CHARACTERS OK", "TWENTY-FIVE CHARACTERS OK",
                                    {1993, 7, 4, 21, 15, 0})
                   .format());
  Config config;
  config.at_codes = "Y";
  std::vector<std::string> lines = report_lines("X", records, config);
  // lines[5] is the first record line: with @-codes there is one heading line, then the four frame
  // lines.
  EXPECT_EQ(lines[5],
            "\xBA   TWENTY CHARACTERS OK      TWENTY-FIVE CHARACTERS OK     07-04-93   21:15 \xBA");
}

class HelloReportOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    drive.mkdir("LIVECAT");
    drive.mkdir("DISP");
    run.config.livecat_dir = "C:\\LIVECAT";
    run.config.colour_codes = "2,1";
    run.config.at_codes = "N";
    run.config.ansi_hello1 = "C:\\DISP\\HELLO1.BBS";
    run.config.ascii_hello2 = "C:\\DISP\\HELLO2.ASC";
  }
  void launch(int n) {
    // Each launch is a minute later, so launch n is logged n minutes past the start, which the
    // expected records below rely on.
    clock.advance(60);
    append_log_record(run, LogRecord::of_launch("PLAYER " + std::to_string(n),
                                                "Door " + std::to_string(n), clock.now()));
    refresh_recent_activity(run);
  }

  testing::ScratchDrive drive;
  Console console{ConsoleOutput::Silent};
  FakeClock clock{{1993, 7, 4, 21, 0, 0}};
  vk::Run run{console, clock, "SPACE A 1"};
};

TEST_F(HelloReportOnDisk, TheSixthLaunchWritesTheFirstReport) {
  for (int n = 1; n <= 5; ++n) launch(n);
  // Five records of 80 bytes each, and no report yet.
  EXPECT_EQ(drive.read("LIVECAT/VELOTRAK.LOG").size(), 400u);
  EXPECT_FALSE(drive.exists("DISP/HELLO1.BBS"));
  EXPECT_FALSE(drive.exists("DISP/HELLO2.ASC"));
  EXPECT_FALSE(drive.exists("LIVECAT/TEMP.VKM"));

  launch(6);
  NewestRecords records;
  for (int n = 6; n >= 3; --n)
    records[6 - n] = LogRecord::of_launch("PLAYER " + std::to_string(n),
                                          "Door " + std::to_string(n), {1993, 7, 4, 21, n, 0})
                         .format();
  const std::string bottom = rule('\xC8', '\xBC');
  std::string ansi, ascii;
  // The files hold CR LF after every line, so the expected text is joined that way.
  for (const std::string& line : report({kEsc + "[2J " + kEsc + "[33m"}, records,
                                        {bottom, kEsc + "[0;1m", std::string(10, ' ')}))
    ansi += line + "\r\n";
  for (const std::string& line : report({kEsc + "[2J "}, records, {bottom, std::string(10, ' ')}))
    ascii += line + "\r\n";
  EXPECT_EQ(drive.read("DISP/HELLO1.BBS"), ansi);
  EXPECT_EQ(drive.read("DISP/HELLO2.ASC"), ascii);
  // The temporary in LIVECAT is gone after the commit.
  EXPECT_FALSE(drive.exists("LIVECAT/TEMP.VKM"));
}

TEST_F(HelloReportOnDisk, NoHelloFilesNoTemporary) {
  run.config.ansi_hello1 = run.config.ascii_hello2 = "";
  for (int n = 1; n <= 7; ++n) launch(n);
  EXPECT_FALSE(drive.exists("LIVECAT/TEMP.VKM"));
  // Seven records are still logged although there is no hello file to write.
  EXPECT_EQ(drive.read("LIVECAT/VELOTRAK.LOG").size(), 560u);
}

TEST_F(HelloReportOnDisk, AHelloFileThatCannotBeWrittenIsPassedOver) {
  run.config.ansi_hello1 = "C:\\NODIR\\HELLO1.BBS";
  for (int n = 1; n <= 6; ++n) launch(n);
  // The unwritable first target does not stop the second from being written.
  EXPECT_TRUE(drive.exists("DISP/HELLO2.ASC"));
  EXPECT_FALSE(drive.exists("LIVECAT/TEMP.VKM"));
}

}  // namespace
}  // namespace vk
