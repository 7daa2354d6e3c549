/*
 * Tests the door name a log record takes, and that each append puts exactly one record at the end
 * of VELOTRAK.LOG after cutting off a partial one.
 */
#include "launch/activity_log.h"

#include <gtest/gtest.h>

#include "tests/scratch.h"

namespace vk {
namespace {

const DateTime kJuly4th{1993, 7, 4, 21, 15, 42};

TEST(ActivityLog, DoorNameOfTheLoggedEntry) {
  struct Case {
    const char* entry;
    bool special;
    const char* door;
  } cases[] = {
      {"[A] .. Trade Wars 2002", false, "Trade Wars 2002"},
      {"[A] .. X", false, "X"},
      {"TRADE WARS", true, "TRADE WARS"},
      {"[A]", true, "[A]"},
      {"[A] ..", false, ""},
      {"[A] .. ", false, ""},
  };
  // Special names pass unchanged, even "[A]"; entries with nothing after "[A] .." give an empty
  // name.
  for (const Case& c : cases) EXPECT_EQ(logged_door_name(c.entry, c.special), c.door) << c.entry;
}

TEST(ActivityLog, AppendsOneRecordPerLaunch) {
  testing::ScratchDrive drive;
  // The log lives under run.config.livecat_dir, so the LIVECAT directory must exist before the
  // first append.
  drive.mkdir("LIVECAT");
  Console console{ConsoleOutput::Silent};
  FakeClock clock{kJuly4th};
  vk::Run run{console, clock, "SPACE A 1"};
  run.config.livecat_dir = "C:\\LIVECAT";
  const LogRecord first = LogRecord::of_launch("DIDE VEVU", "Trade Wars 2002", kJuly4th);
  const LogRecord second = LogRecord::of_launch("NIGHT OWL", "TRADE WARS", kJuly4th);
  append_log_record(run, first);
  // A record cut short by a crash is cut off before the next one goes on.
  drive.write("LIVECAT/VELOTRAK.LOG", first.format() + "   PARTIAL");
  append_log_record(run, second);
  // The "   PARTIAL" tail is gone, leaving exactly two whole records.
  EXPECT_EQ(drive.read("LIVECAT/VELOTRAK.LOG"), first.format() + second.format());
}

}  // namespace
}  // namespace vk
