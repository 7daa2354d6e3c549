/*
 * Tests that turn command tails into launch commands through read_command and launch_command, then
 * check them with command_problem, node_problem and is_menu_name. Each table row pairs a tail or
 * name with what that step must give, and the tail or name is streamed into every expectation so a
 * failing row names itself.
 */
#include "launch/launch_command.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

// The door word keeps only its first letter, in brackets, so "SPACE AB 3" gives "[A]" but loses
// its node word, and a doubled blank leaves "[]" and no node at all.
TEST(LaunchCommand, SplitsTheTailIntoItsWords) {
  struct Case {
    const char* tail;
    const char* menu;
    const char* door;
    const char* node;
    // In the special form the first and last characters of the name word are taken as delimiters,
    // so "TRADE" gives "RAD", and "-3" is still kept as the node word for command_problem to
    // reject.
    bool special;
  } cases[] = {
      {"SPACE A 3", "SPACE", "[A]", "3", false},
      // The whole node word: boards have more than nine nodes.
      {"SPACE A 12", "SPACE", "[A]", "12", false},
      {"SPACE A 12 ", "SPACE", "[A]", "12", false},
      {"SPACE A", "SPACE", "[A]", "", false},
      {"SPACE", "", "", "", false},
      {"SPACE ", "", "", "", false},
      {"SPACE  A 3", "SPACE", "[]", "", false},
      {"SPACE A X", "SPACE", "[A]", "X", false},
      {"SPACE AB 3", "SPACE", "[A]", "", false},
      {"/SPECIAL [TRADE WARS] 3", "/SPECIAL", "TRADE WARS", "3", true},
      {"/SPECIAL TRADE 3", "/SPECIAL", "RAD", "3", true},
      // The node is the last word, the name between the delimiters before it.
      {"/SPECIAL [X] 12", "/SPECIAL", "X", "12", true},
      {"/SPECIAL [] 3", "/SPECIAL", "", "3", true},
      {"/SPECIAL [X] 3 ", "/SPECIAL", "X", "3", true},
      {"/SPECIAL <TRADE WARS> 3", "/SPECIAL", "TRADE WARS", "3", true},
      {"/SPECIAL -TRADE WARS- 3", "/SPECIAL", "TRADE WARS", "3", true},
      {"/SPECIAL [X] 250", "/SPECIAL", "X", "250", true},
      {"/SPECIAL   [X] 250", "/SPECIAL", "X", "250", true},
      {"/SPECIAL [X] -3", "/SPECIAL", "X", "-3", true},
      {"/SPECIAL ", "", "", "", true},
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

// "007" reads as 7 and "00" as node zero, while the twenty-digit word is refused by the length
// check before std::stol is reached. "/SPECIAL [,]" fails because cleaning turns its only comma
// into a blank and leaves no name.
TEST(LaunchCommand, ChecksTheWords) {
  struct Case {
    const char* tail;
    // "OTHER A 3" passes here because the name is checked only as a menu name; what OTHER means is
    // left to the launch run.
    std::string_view problem;
    // The node is compared only when the row expects no problem, since a rejected command may
    // leave it unset.
    long node;
  } cases[] = {
      {"SPACE A 3", "", 3},
      {"SPACE A 12", "", 12},
      {"SPACE A 007", "", 7},
      {"OTHER A 3", "", 3},
      {"SPACE A", kCommandIncorrect, 0},
      {"SPACE", kCommandIncorrect, 0},
      // A node word that is not a whole number is no node.
      {"SPACE A X", kCommandIncorrect, 0},
      {"SPACE A 1.5", kCommandIncorrect, 0},
      {"SPACE A 3X", kCommandIncorrect, 0},
      {"SPACE A 99999999999999999999", kCommandIncorrect, 0},
      {"SPACE A 0", kCommandNodeZero, 0},
      {"SPACE A 00", kCommandNodeZero, 0},
      {"SPACE  A 3", kCommandIncorrect, 0},
      {"SPACE AB 3", kCommandIncorrect, 0},
      {"/SPECIAL [TRADE WARS] 3", "", 3},
      {"/SPECIAL [X] 12", "", 12},
      {"/SPECIAL [] 3", kCommandIncorrect, 0},
      {"/SPECIAL [,] 3", kCommandIncorrect, 0},
      {"/SPECIAL [X] 0", kCommandNodeZero, 0},
      {"/SPECIAL [X] -3", kCommandIncorrect, 0},
      {"..\\VK-MENU A 3", kCommandIncorrect, 0},
      {"C:SPACE A 3", kCommandIncorrect, 0},
      {"SUB/SPACE A 3", kCommandIncorrect, 0},
      {".. A 0", kCommandIncorrect, 0},
      {"SPACE\t A 3", kCommandIncorrect, 0},
      {"SPACE \x1b 3", kCommandIncorrect, 0},
      {"SPACE A 3\x1a", kCommandIncorrect, 0},
      {"/SPECIAL [TRADE\x1b[5mWARS] 3", kCommandIncorrect, 0},
  };
  for (const Case& c : cases) {
    LaunchCommand command = launch_command(read_command(c.tail));
    EXPECT_EQ(command_problem(command), c.problem) << c.tail;
    if (c.problem.empty()) {
      EXPECT_EQ(command.node, c.node) << c.tail;
    }
  }
}

// With node_lines 20, nodes 1, 12 and 20 are taken and 21 is refused by node_problem even though
// command_problem accepted it, since only the configuration holds the board's node count.
TEST(LaunchCommand, OnlyNodesTheConfigurationHoldsAreTaken) {
  Config config;
  config.node_lines = 20;
  for (long node : {1L, 12L, 20L}) {
    // The braces fill menu_name, door and node_number in declaration order; node stays 0 until
    // command_problem sets it.
    LaunchCommand command{"SPACE", "[A]", std::to_string(node)};
    ASSERT_EQ(command_problem(command), "");
    EXPECT_EQ(node_problem(command, config), "") << node;
  }
  LaunchCommand past{"SPACE", "[A]", "21"};
  ASSERT_EQ(command_problem(past), "");
  EXPECT_EQ(node_problem(past, config), kCommandIncorrect);
}

TEST(LaunchCommand, MenuNamesStayInTheLiveCatDirectoryAndNameOnlyTheirOwnFiles) {
  // A dot would let SPACE.IMG or VK-USER.STR name another file once the
  // extension is added and the second one dropped by the DOS form.
  struct Case {
    const char* name;
    // A hyphen and an underscore are allowed; each refused row holds a dot, a separator, a drive
    // colon, a wildcard or a forbidden character, or is empty.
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
