/*
 * Tests the upgrade from an older configuration. parse_old_configuration is run on lines held in
 * memory to check how each of the seven settings lines is normalised, that every node line is
 * kept, and that earlier node entries and settings without an older line survive.
 * read_old_configuration is run on a VK-MENU.CFG written into a scratch board, checking the
 * pending error message after a good read and after a short file.
 */
#include "config/upgrade.h"

#include <gtest/gtest.h>

#include "config/scratch_board.h"
#include "platform/fault.h"

namespace vk {
namespace {

TEST(OldConfiguration, SevenSettingsLinesAreNormalisedIntoTheirNewPlaces) {
  Config config;
  config.ansi_hello1 = "C:\\HELLO.BBS";
  // Set before parsing; only two node lines follow, so node 5 must come through unchanged.
  config.node_paths[5] = "C:\\EARLIER5";
  parse_old_configuration({" john smith ", "my bbs", " x ", " 3,4 ", "c:\\livecat  ",
                           " C:\\STAT.BBS ", " C:\\BULL.BBS", " C:\\N1 ", "C:\\N2"},
                          config);
  EXPECT_EQ(config.sysop_name, "JOHN SMITH");
  EXPECT_EQ(config.bbs_name, "MY BBS");
  EXPECT_EQ(config.reserved, "X");
  EXPECT_EQ(config.colour_codes, "3,4");
  EXPECT_EQ(config.livecat_dir, "C:\\LIVECAT  ");
  EXPECT_EQ(config.stat_file, "C:\\STAT.BBS");
  EXPECT_EQ(config.bulletin_file, "C:\\BULL.BBS");
  EXPECT_EQ(config.node_path(1), "C:\\N1");
  EXPECT_EQ(config.node_path(2), "C:\\N2");
  EXPECT_EQ(config.node_path(3), "");
  EXPECT_EQ(config.node_path(5), "C:\\EARLIER5");  // past the last line: kept
  EXPECT_EQ(config.ansi_hello1, "C:\\HELLO.BBS");  // no older line: untouched
}

TEST(OldConfiguration, EveryNodeLineIsKept) {
  // Seven filler settings lines, then 120 node lines, so node 120 is the last one read and must
  // not be dropped.
  std::vector<std::string> lines(7, "x");
  for (int node = 1; node <= 120; ++node) lines.push_back("C:\\N" + std::to_string(node));
  Config config;
  parse_old_configuration(lines, config);
  EXPECT_EQ(config.node_path(120), "C:\\N120");
}

TEST(OldConfiguration, FewerThanSevenLinesIsAFault) {
  Config config;
  EXPECT_THROW(parse_old_configuration({"a", "b", "c", "d", "e", "f"}, config), Fault);
}

using OldConfigurationFile = ScratchBoard;

TEST_F(OldConfigurationFile, ReadsTheFileOfTheCurrentDirectory) {
  write_file("VK-MENU.CFG", crlf_lines({"a", "b", "c", "d", "C:\\LC", "s", "b", "C:\\N1"}));
  vk::Run& run = start("/U");
  read_old_configuration(run);
  EXPECT_EQ(run.config.livecat_dir, "C:\\LC");
  EXPECT_EQ(run.config.node_path(1), "C:\\N1");
  // A good read leaves no pending message, while the short file below leaves
  // kReadingOldConfiguration pending.
  EXPECT_EQ(run.pending_error, "");
}

TEST_F(OldConfigurationFile, ShortFileFaultsWithThePendingMessage) {
  write_file("VK-MENU.CFG", crlf_lines({"a", "b", "c"}));
  vk::Run& run = start("/U");
  EXPECT_THROW(read_old_configuration(run), Fault);
  EXPECT_EQ(run.pending_error, kReadingOldConfiguration);
}

}  // namespace
}  // namespace vk
