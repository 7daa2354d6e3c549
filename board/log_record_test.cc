/*
 * Checks the 80-byte launch record end to end. format puts each field in its fixed columns, and
 * parse and LogFields::parse read back what format writes but refuse damaged bytes. log_day,
 * LogDates and log_hour read dates and times in the two-digit year window, and whole_log_length
 * drops a partial last record.
 */
#include "board/log_record.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

// The seconds, 42, never reach a record because its time is HH:MM, so every expected record here
// reads 21:15.
const DateTime kJuly4th{1993, 7, 4, 21, 15, 42};

std::string blanks(size_t n) {
  return std::string(n, ' ');
}

TEST(LogRecord, FormatsEachFieldInItsColumns) {
  // First case, in columns from 1: 3 blanks put the player at column 4, and its 9 characters end
  // at 12. Then 17 blanks reach the door at 30, whose 15 characters end at 44. Then 15 blanks
  // reach the date at 60, 3 blanks after its 8 reach the time at 71, and 3 more fill column 78
  // before CR LF. The later cases cut a 30-character door to 25 and a 29-character player to 20.
  struct Case {
    std::string player;
    std::string door;
    std::string record;
  } cases[] = {
      {"DIDE VEVU           ", "Trade Wars 2002",
       blanks(3) + "DIDE VEVU" + blanks(17) + "Trade Wars 2002" + blanks(15) + "07-04-93" +
           blanks(3) + "21:15" + blanks(3) + "\r\n"},
      {"", "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234",
       blanks(29) + "ABCDEFGHIJKLMNOPQRSTUVWXY" + blanks(5) + "07-04-93" + blanks(3) + "21:15" +
           blanks(3) + "\r\n"},
      {"TWENTY CHARACTERS OK AND MORE", "TWENTY-FIVE CHARACTERS OK",
       blanks(3) + "TWENTY CHARACTERS OK" + blanks(6) + "TWENTY-FIVE CHARACTERS OK" + blanks(5) +
           "07-04-93" + blanks(3) + "21:15" + blanks(3) + "\r\n"},
  };
  for (const Case& c : cases) {
    std::string record = LogRecord::of_launch(c.player, c.door, kJuly4th).format();
    EXPECT_EQ(record.size(), kLogRecord);
    EXPECT_EQ(record, c.record) << c.player;
  }
}

TEST(LogRecord, ParsesWhatItFormats) {
  LogRecord launch = LogRecord::of_launch("DIDE VEVU           ", "Trade Wars 2002", kJuly4th);
  EXPECT_EQ(launch.player, "DIDE VEVU");
  EXPECT_EQ(launch.date, "07-04-93");
  EXPECT_EQ(launch.time, "21:15");
  // Year 2026 is written as 26 and must read back through the window, and the 20- and 25-character
  // names fill their columns to the last one.
  for (const LogRecord& record :
       {launch, LogRecord::of_launch("", "X", {2026, 12, 31, 0, 0, 0}),
        LogRecord::of_launch(std::string(20, 'P'), std::string(25, 'D'), kJuly4th)}) {
    std::string bytes = record.format();
    auto parsed = LogRecord::parse(bytes);
    ASSERT_TRUE(parsed) << bytes;
    EXPECT_EQ(parsed->format(), bytes);
    // Without its CR LF too, as a line reader gives it.
    ASSERT_TRUE(LogRecord::parse(bytes.substr(0, kLogText)));
    EXPECT_EQ(LogRecord::parse(bytes.substr(0, kLogText))->format(), bytes);
  }
}

TEST(LogRecord, DamagedRecordsAreNotParsed) {
  const std::string good = LogRecord::of_launch("DIDE VEVU", "Chess", kJuly4th).format();
  auto with = [&good](size_t column, std::string_view text) {
    std::string bytes = good;
    // Columns count from 1 as in the header, so column 60 is offset 59.
    bytes.replace(column - 1, text.size(), text);
    return bytes;
  };
  // Any length but 78 or 80 is refused, as is a right-length record with a bad field; OVERRUN
  // covers columns 56 to 62, blank columns and the date's first three.
  const std::string damaged[] = {
      "",
      good.substr(0, 40),         // cut short by a crash
      good.substr(0, 79),         // CR without LF
      good + good.substr(0, 10),  // run into the next record
      blanks(78),                 // no date or time
      with(60, "7-4-93  "),       // date not MM-DD-YY
      with(60, "07/04/93"),       //
      with(71, "21.15"),          // time not HH:MM
      with(71, "2a:15"),          //
      with(1, "X"),               // text before the player's column
      with(76, "Z"),              // text after the time
      with(56, "OVERRUN"),        // a door name run past its columns
      std::string(80, '\0'),      // a block of zeros left by a crash
  };
  for (const std::string& bytes : damaged) EXPECT_FALSE(LogRecord::parse(bytes)) << bytes;
}

TEST(LogRecord, FieldsAreViewedInPlace) {
  const std::string bytes = LogRecord::of_launch("DIDE VEVU", "Trade Wars 2002", kJuly4th).format();
  std::optional<LogFields> fields = LogFields::parse(bytes);
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->player, "DIDE VEVU");
  EXPECT_EQ(fields->door, "Trade Wars 2002");
  EXPECT_EQ(fields->date, "07-04-93");
  EXPECT_EQ(fields->time, "21:15");
  // Column 4 is offset 3; the views point into bytes itself, so bytes must outlive fields.
  EXPECT_EQ(fields->player.data(), bytes.data() + 3);  // no copy
  // 79 bytes is neither 78 nor 80 and is refused.
  EXPECT_FALSE(LogFields::parse(bytes.substr(1)));
}

TEST(LogRecord, DatesAndTimesAreReadInTheFixedWindow) {
  struct Case {
    const char* date;
    std::optional<std::int64_t> day;
  } dates[] = {
      {"07-04-93", day_number(1993, 7, 4)},
      {"01-01-80", day_number(1980, 1, 1)},
      {"12-31-79", day_number(2079, 12, 31)},
      {"02-29-00", day_number(2000, 2, 29)},
      {"02-29-24", day_number(2024, 2, 29)},
      {"12-13-26", day_number(2026, 12, 13)},
      {"02-29-26", std::nullopt},
      {"02-29-99", std::nullopt},
      {"13-01-26", std::nullopt},
      {"00-10-26", std::nullopt},
      {"04-31-26", std::nullopt},
      {"07-00-26", std::nullopt},
      {"07/04/26", std::nullopt},
      {"7-4-26", std::nullopt},
  };
  for (const auto& c : dates) EXPECT_EQ(log_day(c.date), c.day) << c.date;
  // One after the other, each date read as log_day() reads it alone.
  LogDates in_turn;
  // In the second round, its first date meets the month left cached by the first round's last
  // date.
  for (int round = 0; round < 2; ++round)
    for (const auto& c : dates) EXPECT_EQ(in_turn.day(c.date), c.day) << c.date;
  // Sweeps months 0 to 13 and days 0 to 32 on both sides of the pivot, so cached and uncached
  // reads must agree on invalid dates too.
  char date[] = "00-00-00";
  for (int yy : {0, 24, 79, 80, 99})
    for (int mm = 0; mm <= 13; ++mm)
      for (int dd = 0; dd <= 32; ++dd) {
        std::snprintf(date, sizeof date, "%02d-%02d-%02d", mm, dd, yy);
        ASSERT_EQ(in_turn.day(date), log_day(date)) << date;
      }
  EXPECT_EQ(log_year(80), 1980);
  EXPECT_EQ(log_year(99), 1999);
  EXPECT_EQ(log_year(0), 2000);
  EXPECT_EQ(log_year(79), 2079);
  struct {
    const char* time;
    std::optional<int> hour;
  } times[] = {{"00:00", 0},
               {"21:15", 21},
               {"23:59", 23},
               {"24:00", std::nullopt},
               {"12:60", std::nullopt},
               {"1:15", std::nullopt},
               {"12.15", std::nullopt}};
  for (const auto& t : times) EXPECT_EQ(log_hour(t.time), t.hour) << t.time;
}

TEST(LogRecord, WholeLogLengthSkipsAPartialLastRecord) {
  EXPECT_EQ(whole_log_length(0, ""), 0);
  EXPECT_EQ(whole_log_length(160, "\r\n"), 160);
  // 200 is no whole number of records and does not end in CR LF, so it is cut back to 160, two
  // records.
  EXPECT_EQ(whole_log_length(200, "ab"), 160);    // an append cut short
  // 201 is not whole either, but it ends in CR LF, so nothing is dropped.
  EXPECT_EQ(whole_log_length(201, "\r\n"), 201);  // a log cut at its start reads as before
}

}  // namespace
}  // namespace vk
