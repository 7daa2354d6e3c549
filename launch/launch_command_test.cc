#include "launch/launch_command.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

TEST(LaunchCommand, SplitsTheTailIntoItsWords) {
  struct Case {
    const char* tail;
    const char* menu;
    const char* door;
    const char* node;
    bool special;
  } cases[] = {
      {"SPACE A 3", "SPACE", "[A]", "3", false},
      {"SPACE A 12", "SPACE", "[A]", "1", false},
      {"SPACE A", "SPACE", "[A]", "", false},
      {"SPACE", "", "", "", false},
      {"SPACE ", "SPACE", "[]", "", false},
      {"SPACE  A 3", "SPACE", "[]", " ", false},
      {"SPACE A X", "SPACE", "[A]", "X", false},
      {"SPACE AB 3", "SPACE", "[A]", " ", false},
      {"/SPECIAL [TRADE WARS] 3", "/SPECIAL", "TRADE WARS", "3", true},
      {"/SPECIAL TRADE 3", "/SPECIAL", "RAD", "3", true},
      {"/SPECIAL [X] 12", "/SPECIAL", "X]", "12", true},
      {"/SPECIAL [] 3", "/SPECIAL", "", "3", true},
      {"/SPECIAL [X] 3 ", "/SPECIAL", "X]", "3", true},
      {"/SPECIAL <TRADE WARS> 3", "/SPECIAL", "TRADE WARS", "3", true},
      {"/SPECIAL [X] 250", "/SPECIAL", "X] 2", "0", true},
      {"/SPECIAL   [X] 250", "/SPECIAL", "X] 2", "250", true},
      {"/SPECIAL [X] -3", "/SPECIAL", "X]", "-3", true},
      {"/SPECIAL ", "/SPECIAL", "", "", true},
      {"/SPECIAL X", "/SPECIAL", "", "", true},
      // A comma would split the name's storage record: it becomes a blank.
      {"/SPECIAL [TRADE,WARS] 3", "/SPECIAL", "TRADE WARS", "3", true},
      {"/SPECIAL [,TRADE,] 3", "/SPECIAL", "TRADE", "3", true},
      {"/SPECIAL [,] 3", "/SPECIAL", "", "3", true},
  };
  for (const Case& c : cases) {
    LaunchCommand command = launch_command(read_command(c.tail));
    EXPECT_EQ(command.menu_name, c.menu) << c.tail;
    EXPECT_EQ(command.door, c.door) << c.tail;
    EXPECT_EQ(command.node_number, c.node) << c.tail;
    EXPECT_EQ(command.special, c.special) << c.tail;
  }
}

TEST(LaunchCommand, ChecksTheWords) {
  struct Case {
    const char* tail;
    std::string_view problem;
  } cases[] = {
      {"SPACE A 3", ""},
      {"SPACE A 12", ""},
      {"OTHER A 3", ""},
      {"SPACE A", kCommandIncorrect},
      {"SPACE", kCommandIncorrect},
      {"SPACE A X", kCommandNodeZero},
      {"SPACE A 0", kCommandNodeZero},
      {"SPACE  A 3", kCommandNodeZero},
      {"/SPECIAL [TRADE WARS] 3", ""},
      {"/SPECIAL [] 3", kCommandIncorrect},
      {"/SPECIAL [,] 3", kCommandIncorrect},
      {"/SPECIAL [X] 0", kCommandNodeZero},
      {"/SPECIAL [X] -3", ""},
      {"..\\VK-MENU A 3", kCommandIncorrect},
      {"C:SPACE A 3", kCommandIncorrect},
      {"SUB/SPACE A 3", kCommandIncorrect},
      {".. A 0", kCommandIncorrect},
      {"SPACE\t A 3", kCommandIncorrect},
      {"SPACE \x1b 3", kCommandIncorrect},
      {"SPACE A 3\x1a", kCommandIncorrect},
      {"/SPECIAL [TRADE\x1b[5mWARS] 3", kCommandIncorrect},
  };
  for (const Case& c : cases)
    EXPECT_EQ(command_problem(launch_command(read_command(c.tail))), c.problem) << c.tail;
}

TEST(LaunchCommand, MenuNamesStayInTheLiveCatDirectoryAndNameOnlyTheirOwnFiles) {
  // A dot would let SPACE.IMG or VK-USER.STR name another file once the
  // extension is added and the second one dropped by the DOS form.
  struct Case {
    const char* name;
    bool menu;
  } cases[] = {
      {"SPACE", true},   {"VK-GAMES", true},   {"SPACE_2", true},      {"", false},
      {"A.B", false},    {"SPACE.IMG", false}, {"VK-USER.STR", false}, {"..", false},
      {"X..Y", false},   {"\\SPACE", false},   {"D:SPACE", false},     {"SP*CE", false},
      {"SPACE?", false}, {"A|B", false},       {"A<B", false},         {"A\"B", false},
      {"A+B", false},    {"A[B", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_menu_name(c.name), c.menu) << c.name;
}

}  // namespace
}  // namespace vk
