#include "launch/activity_log.h"

#include <gtest/gtest.h>

#include "tests/scratch.h"

namespace vk {
namespace {

const DateTime kJuly4th{1993, 7, 4, 21, 15, 42};

std::string blanks(size_t n) {
  return std::string(n, ' ');
}

TEST(ActivityLog, DoorNameOfTheLoggedEntry) {
  struct Case {
    const char* door_text;
    const char* menu;
    const char* door;
  } cases[] = {
      {"[A] .. Trade Wars 2002,", "SPACE", "Trade Wars 2002"},
      {"[A] .. X,", "SPACE", "X"},
      {"TRADE WARS", "OTHER", "TRADE WARS"},
      {"[A]", "OTHER", "[A]"},
      {"[A] ..,", "SPACE", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(logged_door_name(c.door_text, c.menu), c.door) << c.door_text;
}

TEST(ActivityLog, RecordColumns) {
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
    std::string record = log_record(c.player, c.door, kJuly4th);
    EXPECT_EQ(record.size(), 80u);
    EXPECT_EQ(record, c.record) << c.player;
  }
}

TEST(ActivityLog, AppendsOneRecordPerLaunch) {
  testing::ScratchDrive drive;
  drive.mkdir("LIVECAT");
  Console console{ConsoleOutput::Silent};
  FakeClock clock{kJuly4th};
  vk::Run run{console, clock, "SPACE A 1"};
  run.config.livecat_dir = "C:\\LIVECAT";
  append_log_record(run, "DIDE VEVU           ", "[A] .. Trade Wars 2002,", "SPACE");
  append_log_record(run, "NIGHT OWL", "TRADE WARS", "OTHER");
  EXPECT_EQ(drive.read("LIVECAT/VELOTRAK.LOG"),
            log_record("DIDE VEVU", "Trade Wars 2002", kJuly4th) +
                log_record("NIGHT OWL", "TRADE WARS", kJuly4th));
}

}  // namespace
}  // namespace vk
