/*
 * Tests cover how log sizes turn into record counts, which codes each switch picks, and how the
 * bulletin lines are built. They then run usage_history_bulletin on a StatsBoard drive. The runs
 * cover a log below the six-record minimum, newest-first order, the 200-row cap, a log cut
 * mid-record and a log held open for appending. The frame rows here are built by hand, so any
 * change to the frame characters, widths or placement columns must be made in both places.
 */
#include "stats/history_bulletin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/log_record.h"
#include "platform/files.h"
#include "stats/stats_test_board.h"

namespace vk {
namespace {

using testing::log_record;
using testing::StatsBoard;

const std::string kEsc = "\x1b";

// The cases fit 80-byte records with the quotient rounded half to even. For example, 40 is 0.5 and
// gives 0, 120 is 1.5 and gives 2, 440 is 5.5 and gives 6, 520 is 6.5 and gives 6, and 521 gives
// 7.
TEST(HistoryBulletin, RecordCountRoundsHalvesToEven) {
  const struct {
    std::int64_t size, records;
  } cases[] = {{0, 0},   {39, 0},  {40, 0},  {41, 1},      {120, 2},
               {360, 4}, {400, 5}, {439, 5}, {440, 6},     {441, 6},
               {480, 6}, {520, 6}, {521, 7}, {16000, 200}, {20000, 250}};
  for (const auto& c : cases) EXPECT_EQ(log_record_count(c.size), c.records) << c.size;
}

TEST(HistoryBulletin, CodesFollowTheSwitchAndTheSetting) {
  // The plain switch wins over the @-code setting.
  HistoryCodes plain = history_codes(PlainText::Yes, "Y", "2,1");
  EXPECT_EQ(plain.first_line, kEsc + "[2J ");
  EXPECT_EQ(plain.prefix, "");
  EXPECT_EQ(plain.frame_suffix, "");
  EXPECT_FALSE(plain.prefixed_closing);

  HistoryCodes at = history_codes(PlainText::No, "Y", "2,1");
  EXPECT_EQ(at.first_line, "@CLS@ @6F@");
  EXPECT_EQ(at.prefix, "@6F@");
  EXPECT_EQ(at.frame_suffix, "@0E@");
  EXPECT_TRUE(at.prefixed_closing);

  // Only the exact setting "Y" selects @-codes; anything else, empty included, falls to ANSI.
  for (const char* setting : {"N", "", "x"}) {
    HistoryCodes ansi = history_codes(PlainText::No, setting, "2,1");
    EXPECT_EQ(ansi.first_line, kEsc + "[2J  " + kEsc + "[0;1m");
    EXPECT_EQ(ansi.prefix, "");
    EXPECT_EQ(ansi.frame_suffix, "");
    EXPECT_FALSE(ansi.prefixed_closing);
  }
}

// The frame rows, 78 columns: corners or sides around 76 fill characters.
std::string row(char left, char fill, char right) {
  return left + std::string(76, fill) + right;
}
const std::string kTop = row('\xC9', '\xCD', '\xBB');
const std::string kSeparator = row('\xCC', '\xCD', '\xB9');
const std::string kBottom = row('\xC8', '\xCD', '\xBC');
// The title is placed at column 13, after the side and 11 blanks. Its 53 characters and 12 blanks
// bring the row to 78. Only the first five characters of the time are used, so "21:15:07" shows as
// "21:15".
const std::string kTitle = "\xBA           Velotrak Menu System Usage Report on 07-04-2026 21:15" +
                           std::string(12, ' ') + "\xBA";
const std::string kHeading =
    "\xBA  Live Door User               Game Played                  Date     Time   \xBA";

// A log record as a bulletin row: the record moved one column right.
std::string record_row(const std::string& record) {
  // The builder trims trailing blanks from a record, but the blank row it writes onto brings them
  // back. The row therefore equals the record's first 76 bytes.
  return "\xBA" + record.substr(0, 76) + "\xBA";
}

TEST(HistoryBulletin, LinesForThePlainSwitch) {
  const std::string newest = log_record("ANN LEE", "Trade Wars 2002", "07-04-26", "21:10");
  const std::string older = log_record("BOB KING", "Usurper", "07-03-26", "09:05");
  std::vector<std::string> lines = history_bulletin_lines(
      {newest, older}, "07-04-2026", "21:15:07", history_codes(PlainText::Yes, "Y", "2,1"));
  // Plain output leaves the bottom frame unprefixed and adds a line of ten blanks after it.
  const std::vector<std::string> expected = {kEsc + "[2J ",     kTop,       kTitle,
                                             kHeading,          kSeparator, record_row(newest),
                                             record_row(older), kBottom,    std::string(10, ' ')};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(kTitle.size(), 78u);
  EXPECT_EQ(kHeading.size(), 78u);
  EXPECT_EQ(lines[5].substr(0, 22), "\xBA   ANN LEE" + std::string(11, ' '));
}

TEST(HistoryBulletin, LinesWithAtCodes) {
  const std::string record = log_record("ANN LEE", "Trade Wars 2002", "07-04-26", "21:10");
  std::vector<std::string> lines = history_bulletin_lines({record}, "07-04-2026", "21:15",
                                                          history_codes(PlainText::No, "Y", "2,1"));
  // The title, heading and record rows keep "@0E@" because placed() writes only over the text
  // columns of the blank frame row, which already ends with the suffix.
  const std::vector<std::string> expected = {"@CLS@ @6F@",
                                             "@6F@" + kTop + "@0E@",
                                             "@6F@" + kTitle + "@0E@",
                                             "@6F@" + kHeading + "@0E@",
                                             "@6F@" + kSeparator + "@0E@",
                                             "@6F@" + record_row(record) + "@0E@",
                                             "@6F@" + kBottom + "@0E@"};
  EXPECT_EQ(lines, expected);
}

TEST(HistoryBulletin, OverlongRecordTextStaysInsideTheFrame) {
  // Eighty bytes with nothing to trim are cut to 76 by the builder, so the right side still closes
  // the row.
  const std::string odd(80, 'x');  // no line end, no trailing blanks
  std::vector<std::string> lines =
      history_bulletin_lines({odd}, "07-04-2026", "21:15", history_codes(PlainText::Yes, "", ""));
  EXPECT_EQ(lines[5], "\xBA" + std::string(76, 'x') + "\xBA");
}

class HistoryBulletinFile : public ::testing::Test {
 protected:
  StatsBoard board;

  // A log of `count` records; record i (from 1, oldest first) is by player Pi.
  static std::string log_of(int count) {
    std::string bytes;
    for (int i = 1; i <= count; ++i)
      bytes += log_record("P" + std::to_string(i), "Door " + std::to_string(i % 7), "07-04-26",
                          "20:" + std::string(i % 60 < 10 ? "0" : "") + std::to_string(i % 60));
    return bytes;
  }

  // The run is expected to write the log bulletin to this path on the test board.
  std::string bulletin() { return board.drive.read("BBS/BLT2.TXT"); }

  // The bulletin expected for /A from the records, newest first.
  static std::string plain_bulletin(int newest, int rows) {
    std::vector<std::string> lines = {kEsc + "[2J ", kTop, kTitle, kHeading, kSeparator};
    const std::string log = log_of(newest);
    // Record i (from 1) starts at byte (i - 1) * 80. Counting i down from the newest gives the
    // newest-first order.
    for (int i = newest; i > newest - rows; --i)
      lines.push_back(record_row(log.substr(static_cast<size_t>(i - 1) * 80, 80)));
    lines.push_back(kBottom);
    lines.push_back(std::string(10, ' '));
    return StatsBoard::crlf(lines);
  }
};

TEST_F(HistoryBulletinFile, FiveRecordsOrNoneLeaveTheOldBulletin) {
  board.drive.write("BBS/BLT2.TXT", "old bulletin\r\n");
  vk::Run& run = board.start("/A");
  // With no log, the empty file is created and counted as zero records, so the run returns at
  // once.
  usage_history_bulletin(run, PlainText::Yes);  // no log at all
  EXPECT_TRUE(board.drive.exists("LIVECAT/VELOTRAK.LOG"));
  EXPECT_EQ(board.drive.read("LIVECAT/VELOTRAK.LOG"), "");
  board.drive.write("LIVECAT/VELOTRAK.LOG", log_of(5));
  // Five records (400 bytes) fall below kHistoryMinimum. The run returns before any replacement is
  // started, so the old bulletin stays, no working file is left, and the checking message is never
  // cleared.
  usage_history_bulletin(run, PlainText::Yes);
  EXPECT_EQ(bulletin(), "old bulletin\r\n");
  EXPECT_FALSE(board.drive.exists("LIVECAT/TEMP.VKM"));
  EXPECT_EQ(run.pending_error, "Checking Size of Velotrak.Log Data File.");
}

TEST_F(HistoryBulletinFile, SixRecordsAreListedNewestFirst) {
  board.drive.write("LIVECAT/VELOTRAK.LOG", log_of(6));
  vk::Run& run = board.start("/A");
  usage_history_bulletin(run, PlainText::Yes);
  EXPECT_EQ(bulletin(), plain_bulletin(6, 6));
  EXPECT_FALSE(board.drive.exists("LIVECAT/TEMP.VKM"));
  EXPECT_EQ(board.drive.read("LIVECAT/VELOTRAK.LOG"), log_of(6));
  EXPECT_EQ(run.pending_error, "");
}

TEST_F(HistoryBulletinFile, TwoHundredFiftyRecordsShowTheNewestTwoHundred) {
  board.drive.write("LIVECAT/VELOTRAK.LOG", log_of(250));
  // 250 records are capped to kHistoryRows, so rows 250 down to 51 are shown.
  usage_history_bulletin(board.start("/A"), PlainText::Yes);
  EXPECT_EQ(bulletin(), plain_bulletin(250, 200));
}

TEST_F(HistoryBulletinFile, LogCutInTheMiddleOfARecordShowsWhatIsThere) {
  // 441 bytes round to six records; the oldest one is read from the start.
  const std::string log = log_of(6).substr(39);
  board.drive.write("LIVECAT/VELOTRAK.LOG", log);
  usage_history_bulletin(board.start("/A"), PlainText::Yes);
  std::string text = bulletin();
  std::string oldest_row = "\xBA" + log.substr(0, 41) + std::string(35, ' ') + "\xBA";
  EXPECT_NE(text.find(oldest_row), std::string::npos);
}

TEST_F(HistoryBulletinFile, LogHeldByALaunchIsStillRead) {
  // Launches append with a plain open while the bulletin is made.
  board.drive.write("LIVECAT/VELOTRAK.LOG", log_of(6));
  // The append handle stays open through the run, so the run's plain open of the log must succeed
  // alongside it.
  File launch = File::open("C:\\LIVECAT\\VELOTRAK.LOG", OpenMode::AppendPlain);
  usage_history_bulletin(board.start("/A"), PlainText::Yes);
  EXPECT_EQ(bulletin(), plain_bulletin(6, 6));
}

}  // namespace
}  // namespace vk
