#include "report/log_tally.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "platform/clock.h"

namespace vk {
namespace {

std::string record(const std::string& player, const std::string& door, const std::string& date,
                   const std::string& time = "12:00") {
  std::string line(78, ' ');
  line.replace(3, player.size(), player);
  line.replace(29, door.size(), door);
  line.replace(59, 8, date);
  line.replace(70, 5, time);
  return line;
}

const Period kJune{day_number(2026, 6, 1), day_number(2026, 6, 30)};

TEST(LogTally, CountsDamagedLinesAndAPartialRecordAndReadsOn) {
  LogTally tally(kJune);
  const std::string good = record("ANN", "Chess", "06-02-26");
  struct Line {
    std::string text;
    bool ended;
  } lines[] = {
      {good, true},
      {"", true},                                           // an empty line
      {good.substr(0, 77), true},                           // one column short
      {good + " ", true},                                   // one too many
      {record("ANN", "Chess", "02-30-26"), true},           // no such date
      {record("ANN", "Chess", "06-02-26", "24:00"), true},  // no such time
      {record("ANN", "Chess", "6-2-26  "), true},           // not MM-DD-YY
      {"X" + good.substr(1), true},                         // text where blanks belong
      {good, true},                                         // read as usual after them
      {record("BOB", "Chess", "07-01-26"), true},           // whole, outside the period
      {good.substr(0, 50), false},                          // the log's cut-off end
  };
  for (const Line& l : lines) tally.add_line(l.text, l.ended);
  EXPECT_EQ(tally.counts().records, 3);
  EXPECT_EQ(tally.counts().in_period, 2);
  EXPECT_EQ(tally.counts().damaged, 7);
  EXPECT_EQ(tally.counts().partial, 1);
  // A DOS end-of-text mark at the end is no partial record.
  LogTally marked(kJune);
  marked.add_line("\x1a", false);
  EXPECT_EQ(marked.counts().partial, 0);
}

TEST(LogTally, RanksByLaunchesThenNameAndLeavesTheSysopOut) {
  LogTally tally(kJune);
  auto add = [&tally](const std::string& player, const std::string& door, int times) {
    for (int k = 0; k < times; ++k) tally.add_line(record(player, door, "06-15-26"), true);
  };
  add("ZED", "Chess", 2);
  add("AMY", "Chess", 2);
  add("SYSOP NAME", "Chess", 9);
  add("AMY", "Trade Wars", 1);
  add("SYSOP NAME", "SYSOP NAME", 3);  // a door named like the sysop takes no place either
  const PeriodFigures f = tally.figures(10, " SYSOP NAME ");
  EXPECT_EQ(f.launches, 17);
  EXPECT_EQ(f.callers, 3);
  EXPECT_EQ(f.doors, 3);
  ASSERT_EQ(f.top_callers.size(), 2u);
  EXPECT_EQ(f.top_callers[0].name, "AMY");  // 3 launches
  EXPECT_EQ(f.top_callers[0].launches, 3);
  EXPECT_EQ(f.top_callers[1].name, "ZED");
  EXPECT_EQ(f.top_callers[1].rank, 2);
  ASSERT_EQ(f.top_doors.size(), 2u);
  EXPECT_EQ(f.top_doors[0].name, "Chess");
  EXPECT_EQ(f.top_doors[0].launches, 13);
  EXPECT_EQ(f.top_doors[0].callers, 3);
  EXPECT_EQ(f.top_doors[1].callers, 1);
  EXPECT_EQ(tally.figures(1, "SYSOP NAME").top_doors.size(), 1u);
  // Equal launches: names in byte order, ranks one after the other.
  LogTally ties(kJune);
  for (const char* name : {"CY", "BOB", "ANN"})
    ties.add_line(record(name, "Chess", "06-01-26"), true);
  const PeriodFigures t = ties.figures(10, "");
  ASSERT_EQ(t.top_callers.size(), 3u);
  EXPECT_EQ(t.top_callers[0].name, "ANN");
  EXPECT_EQ(t.top_callers[2].name, "CY");
  EXPECT_EQ(t.top_callers[2].rank, 3);
}

TEST(LogTally, AgreesWithPlainCountingOnAManyNamedLog) {
  // Enough doors and callers to widen the rows and grow the tables several
  // times; the figures must match a plain count with maps, whether the
  // tables start small or sized for the names to come, and whether the
  // lines come one by one or in batches of any length.
  std::mt19937 random(1993);
  std::vector<std::string> log;
  std::map<std::string, std::int64_t> door_launches, caller_launches;
  std::map<std::string, std::map<std::string, int>> door_callers;
  std::vector<std::int64_t> per_day(30), per_hour(24);
  for (int n = 0; n < 40000; ++n) {
    const std::string player = "P" + std::to_string(random() % 3000);
    const std::string door = "Door " + std::to_string(random() % 700);
    const int day = static_cast<int>(random() % 35) + 1;  // some in July
    const int hour = static_cast<int>(random() % 24);
    char date[16], time[8];
    std::snprintf(date, sizeof date, "%02d-%02d-26", day > 30 ? 7 : 6, day > 30 ? day - 30 : day);
    std::snprintf(time, sizeof time, "%02d:%02d", hour, static_cast<int>(random() % 60));
    log.push_back(record(player, door, date, time));
    if (day > 30) continue;
    ++door_launches[door];
    ++caller_launches[player];
    ++door_callers[door][player];
    ++per_day[day - 1];
    ++per_hour[hour];
  }
  struct Way {
    const char* name;
    std::size_t callers, doors;  // the sizes the tables start with
    bool batches;
  } ways[] = {{"one by one", 0, 0, false},
              {"in batches", 0, 0, true},
              {"sized for them", 3000, 700, true},
              {"sized too small", 10, 3, true}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    LogTally tally(kJune, way.callers, way.doors);
    std::vector<LineReader::Line> lines;
    for (const std::string& text : log) {
      if (!way.batches) {
        tally.add_line(text, true);
        continue;
      }
      lines.push_back({text, true, false});
      if (lines.size() == 1 + random() % 70) {
        tally.add_lines(lines);
        lines.clear();
      }
    }
    tally.add_lines(lines);
    const PeriodFigures f = tally.figures(1000000, "");
    EXPECT_EQ(f.doors, static_cast<std::int64_t>(door_launches.size()));
    EXPECT_EQ(f.callers, static_cast<std::int64_t>(caller_launches.size()));
    ASSERT_EQ(f.top_doors.size(), door_launches.size());
    for (const DoorFigures& d : f.top_doors) {
      EXPECT_EQ(d.launches, door_launches[d.name]) << d.name;
      EXPECT_EQ(d.callers, static_cast<std::int64_t>(door_callers[d.name].size())) << d.name;
    }
    for (const CallerFigures& c : f.top_callers) EXPECT_EQ(c.launches, caller_launches[c.name]);
    EXPECT_EQ(f.per_day, per_day);
    EXPECT_EQ(std::vector<std::int64_t>(f.per_hour.begin(), f.per_hour.end()), per_hour);
    for (size_t k = 1; k < f.top_doors.size(); ++k)
      EXPECT_GE(f.top_doors[k - 1].launches, f.top_doors[k].launches);
  }
}

TEST(NameTable, NumbersEachNameOnceWhateverItsBytes) {
  std::vector<std::string> given = {
      "", "A", "A ", std::string("A\0", 2), "B", std::string(23, 'x'), std::string(23, 'x') + "y"};
  for (int k = 0; k < 5000; ++k) given.push_back("CALLER " + std::to_string(k));
  for (const std::size_t reserved : {0, 6000}) {
    NameTable<24> names;  // as the callers' table
    names.reserve(reserved);
    for (int round = 0; round < 2; ++round)
      for (std::uint32_t k = 0; k < given.size(); ++k) {
        auto& slot = names.find(given[k]);
        // The last two differ only past the 23 bytes a name keeps.
        const std::uint32_t expected = k == 6 ? 5 : k > 6 ? k - 1 : k;
        ASSERT_EQ(slot.number - 1, expected) << given[k];
        ++slot.launches;
      }
    EXPECT_EQ(names.size(), given.size() - 1);
    EXPECT_EQ(names.name(3), std::string("A\0", 2));
    EXPECT_EQ(names.name(5), std::string(23, 'x'));
    EXPECT_EQ(names.name(4999), "CALLER 4993");
    EXPECT_EQ(names.launches(5), 4u);
    EXPECT_EQ(names.launches(0), 2u);
  }
}

TEST(NameTable, AKeyMadeInPlaceIsTheKeyOfTheName) {
  // A name in its column: blanks (or anything) after it up to the key's width.
  for (const std::string& after : {std::string(40, ' '), std::string(40, 'x')})
    for (size_t length = 0; length <= 25; ++length) {
      const std::string column = std::string("ABCDEFGHIJKLMNOPQRSTUVWXY").substr(0, length) + after;
      const auto in_place = NameTable<32>::key_in_place(column.data(), length);
      const auto copied = NameTable<32>::key(column.substr(0, length));
      for (size_t w = 0; w < 4; ++w) EXPECT_EQ(in_place.words[w], copied.words[w]) << length;
      EXPECT_EQ(in_place.hash, copied.hash) << length;
      if (length > 20) continue;
      EXPECT_EQ(NameTable<24>::key_in_place(column.data(), length).hash,
                NameTable<24>::key(column.substr(0, length)).hash)
          << length;
    }
}

}  // namespace
}  // namespace vk
