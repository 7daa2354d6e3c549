/*
 * Tests the line-by-line rules of parse_configuration, its node table and its 15-line minimum. It
 * also checks that the unlocked reader gives the same configuration as the locking one while the
 * file is held exclusively.
 */
#include "config/config_file.h"

#include <gtest/gtest.h>

#include "platform/fault.h"
#include "platform/files.h"
#include "tests/scratch.h"

namespace vk {
namespace {

// Blanks at both ends and lower case let each test see which lines were trimmed or upper-cased.
std::vector<std::string> lines_with(int count) {
  std::vector<std::string> lines(count);
  for (int i = 0; i < count; ++i) lines[i] = "  line " + std::to_string(i + 1) + "  ";
  return lines;
}

TEST(ConfigFile, StoresEachLineByItsRule) {
  std::vector<std::string> lines = lines_with(15);
  lines[0] = " tobin kestrelby ";
  lines[8] = " y ";
  lines[10] = "c:\\wc30\\livecat  ";
  lines[14] = " Night Owl ";
  Config c;
  parse_configuration(lines, c);
  EXPECT_EQ(c.sysop_name, "TOBIN KESTRELBY");
  EXPECT_EQ(c.reserved, "LINE 3");
  EXPECT_EQ(c.at_codes, "y");  // case kept: only "Y" turns @-codes on
  EXPECT_EQ(c.livecat_dir, "C:\\WC30\\LIVECAT  ");
  EXPECT_EQ(c.sysop_alias, "Night Owl");
  // With exactly 15 lines there are no nodes.
  EXPECT_EQ(c.node_path(1), "");
}

TEST(ConfigFile, NodeLinesFillTheTableAndBeyond) {
  std::vector<std::string> lines = lines_with(30);
  for (int i = 19; i < 30; ++i) lines[i] = "";
  Config c;
  parse_configuration(lines, c);
  EXPECT_EQ(c.node_path(4), "line 19");
  EXPECT_EQ(c.node_path(5), "");
  EXPECT_EQ(c.node_path(0), "");

  parse_configuration(lines_with(15 + 150), c);  // more nodes than the old table held
  EXPECT_EQ(c.node_path(150), "line 165");
  EXPECT_EQ(c.node_path(151), "");
}

TEST(ConfigFile, FewerThanFifteenLinesIsAFault) {
  Config c;
  EXPECT_THROW(parse_configuration(lines_with(14), c), Fault);
}

TEST(ConfigFile, TheUnlockedReaderReadsTheSameAndMeetsNoLock) {
  testing::ScratchDrive drive;
  std::string bytes;
  for (const std::string& line : lines_with(17)) bytes += line + "\r\n";
  // The Ctrl-Z after the last CRLF ends the text, so 17 lines and 2 nodes are read.
  drive.write("VK-MENU.CFG", bytes + "\x1a");
  Console console(ConsoleOutput::Silent);
  FakeClock clock({2026, 7, 4, 21, 15, 0});
  vk::Run shared(console, clock, "/B"), unlocked(console, clock, "/B");
  read_configuration(shared);
  {
    // Held exclusively, as no run of the board holds it: a locking reader
    // meets the lock, the unlocked one reads on.
    File held = File::open("VK-MENU.CFG", OpenMode::ReadExclusive);
    vk::Run locking(console, clock, "/B");
    EXPECT_THROW(read_configuration(locking), Fault);
    read_configuration_unlocked(unlocked);
  }
  EXPECT_EQ(configuration_lines(unlocked.config), configuration_lines(shared.config));
  EXPECT_EQ(unlocked.config.node_lines, 2u);
  EXPECT_EQ(unlocked.config.node_path(2), "line 17");
  EXPECT_EQ(unlocked.pending_error, "");

  drive.write("VK-MENU.CFG", "only\r\nthree\r\nlines\r\n");
  EXPECT_THROW(read_configuration_unlocked(unlocked), Fault);
  // The short file throws in parse_configuration, so the message set before reading is never
  // cleared.
  EXPECT_EQ(unlocked.pending_error, kConfigMissing);
}

}  // namespace
}  // namespace vk
