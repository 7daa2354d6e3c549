#include "run/command.h"

#include <gtest/gtest.h>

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
  for (const Case& c : cases) {
    Command command = read_command(c.tail);
    EXPECT_EQ(command.job, c.job) << c.tail;
    EXPECT_EQ(command.text, c.text) << c.tail;
  }
}

TEST(Command, OnlyLaunchesCarryWords) {
  EXPECT_EQ(read_command("/B").launch.menu_name, "");
  Command launch = read_command("games b 4");
  EXPECT_EQ(launch.launch.menu_name, "GAMES");
  EXPECT_EQ(launch.launch.door, "[B]");
  EXPECT_EQ(launch.launch.node_number, "4");
  // The special form keeps the name as typed; the launch cleans it.
  Command special = read_command("/SPECIAL [TRADE,WARS] 3");
  EXPECT_EQ(special.launch.door, "TRADE,WARS");
  EXPECT_EQ(special.launch.node_number, "3");
}

}  // namespace
}  // namespace vk
