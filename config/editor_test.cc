#include "config/editor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "config/config_screen.h"
#include "config/scratch_board.h"
#include "config/upgrade.h"
#include "board/column_title.h"
#include "platform/fault.h"
#include "run/text.h"

namespace vk {
namespace {

using EditorTest = ScratchBoard;

// The lines an untouched settings screen saves, with the node lines after them.
std::vector<std::string> default_settings() {
  return {"Tobin Kestrelby",
          "The Amber Harbor",
          "",
          "2,1",
          "C:\\WC30\\DISP\\HELLO9N.BBS",
          "",
          "C:\\WC30\\DISP1\\HELLO9N.BBS",
          "",
          "Y",
          "N",
          "C:\\WC30\\LIVECAT",
          "C:\\WC30\\WCPRO.BBS",
          "C:\\WC30\\BULL\\BULL12.BBS",
          "C:\\WC30\\BULL\\BULL50.BBS",
          "JOHN DOE"};
}

TEST(EditorLabels, NodeLabelsHoldTheColonInTheTwentyFourthPlace) {
  EXPECT_EQ(node_label(1), "Path for Node 1        :");
  EXPECT_EQ(node_label(15), "Path for Node 15       :");
  for (const std::string& label : settings_labels()) {
    if (!label.empty()) {
      EXPECT_EQ(label.size(), 24u) << label;
    }
  }
  EXPECT_EQ(settings_labels().size(), 15u);
  EXPECT_TRUE(settings_labels()[2].empty());
}

TEST_F(EditorTest, SettingsScreenShowsBuiltInValuesEvenOverAnExistingFile) {
  write_file("VK-MENU.CFG", "KEEP ME\r\n");
  vk::Run& run = start("/O");
  EXPECT_THROW(run_configuration(run, keyboard_), Fault);  // no keys: the edit cannot go on

  EXPECT_NE(console_.row_text(2).find("Velotrak Menu  V0.995"), std::string::npos);
  EXPECT_NE(console_.row_text(5).find(kConfigurationTitle), std::string::npos);
  EXPECT_EQ(cells(7, 8, 31), "Sysop's Name           :");
  EXPECT_EQ(cells(9, 8, 31), std::string(24, ' '));
  EXPECT_EQ(cells(21, 8, 31), "SYSOP Alias Name       :");
  EXPECT_EQ(console_.cell(7, 8), (Cell{'S', 15, 1}));
  const std::vector<std::string> values = default_settings();
  for (int k = 0; k < 15; ++k)
    EXPECT_EQ(trim_right(cells(7 + k, 33, 68)), values[k]) << "row " << 7 + k;
  EXPECT_EQ(console_.cell(7, 33), (Cell{'T', 0, 15}));
  EXPECT_EQ(console_.cell(21, 68), (Cell{' ', 0, 15}));
  EXPECT_EQ(console_.cell(21, 69).bg, 1);
  EXPECT_EQ(console_.row(), 7);
  EXPECT_EQ(console_.col(), 33);
  EXPECT_EQ(read_file("VK-MENU.CFG"), "KEEP ME\r\n");
}

TEST_F(EditorTest, QuestionFollowsTheEditAndTheConfirmedSettingsWaitForTheNodes) {
  write_file("VK-MENU.CFG", "KEEP ME\r\n");
  vk::Run& run = start("/O");
  confirm("Y");
  keyboard_.press(keys::kTab);  // node screen edited, then the input ends at the question
  EXPECT_THROW(run_configuration(run, keyboard_), Fault);

  // The settings are written only with the node paths, in one piece.
  EXPECT_EQ(read_file("VK-MENU.CFG"), "KEEP ME\r\n");
  EXPECT_DOUBLE_EQ(clock_.slept(), 2);
  EXPECT_EQ(cells(6, 20, 59), "ERASE all Node Paths that are NOT ACTIVE");
  EXPECT_EQ(cells(7, 8, 31), "Path for Node 1        :");
  EXPECT_EQ(cells(21, 8, 31), "Path for Node 15       :");
  EXPECT_EQ(trim_right(cells(7, 33, 68)), "C:\\WC30\\WCWORK\\NODE1");
  EXPECT_EQ(trim_right(cells(21, 33, 68)), "C:\\WC30\\WCWORK\\NODE15");
  // The question replaced the note about additional nodes on row 22.
  const std::string asked = std::string(kConfigurationQuestion) + "? ";
  EXPECT_EQ(cells(22, 10, 9 + static_cast<int>(asked.size())), asked);
  EXPECT_EQ(console_.cell(22, 10).bg, 1);
  EXPECT_EQ(console_.row_text(22).find("Additional Nodes"), std::string::npos);
}

// The files of the board's current directory, by name.
std::vector<std::string> directory_names(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(EditorTest, LeavingBeforeBothScreensAreConfirmedKeepsTheOldFile) {
  // Where the keys run out; the old file must come through byte for byte.
  const struct {
    const char* where;
    std::function<void()> keys;
  } cases[] = {
      {"editing the settings", [this] { retype(1, "New BBS"); }},
      {"at the settings question", [this] { keyboard_.press(keys::kTab); }},
      {"after a no to the settings", [this] { confirm("n"); }},
      {"editing the nodes",
       [this] {
         confirm("Y");
         retype(0, "C:\\NODE1");
       }},
      {"after a no to the nodes",
       [this] {
         confirm("Y");
         confirm("n");
       }},
  };
  const std::string old_file = crlf_lines({"OLD SYSOP", "OLD BBS"}) + "no line end \x1a";
  for (const auto& c : cases) {
    for (bool had_file : {true, false}) {
      if (had_file)
        write_file("VK-MENU.CFG", old_file);
      else
        std::filesystem::remove(root_ / "VK-MENU.CFG");
      const std::vector<std::string> before = directory_names(root_);
      vk::Run& run = start("/O");
      c.keys();
      EXPECT_THROW(run_configuration(run, keyboard_), Fault) << c.where;
      EXPECT_EQ(keyboard_.remaining(), 0u) << c.where;
      if (had_file) {
        EXPECT_EQ(read_file("VK-MENU.CFG"), old_file) << c.where;
      } else {
        EXPECT_FALSE(exists("VK-MENU.CFG")) << c.where;
      }
      EXPECT_EQ(directory_names(root_), before) << c.where;  // no temporary left either
    }
  }
}

TEST_F(EditorTest, NodeScreenShowsTheNoteAboutFurtherNodes) {
  vk::Run& run = start("/O");
  confirm("Y");
  EXPECT_THROW(run_configuration(run, keyboard_), Fault);
  EXPECT_EQ(cells(22, 10, 71), "Additional Nodes Maybe added by Editing VK-MENU.CFG - See Docs");
}

TEST_F(EditorTest, ConfiguresABoardFromItsDefaultsAsTheSysopTypes) {
  write_file("VK-MENU.CFG", "an older file\r\n");
  write_file("LIVECAT/mnames.lst", "MAIN more words\r\n\r\nGames\r\n leading\r\nSpace\r\n");
  write_file("LIVECAT/MAIN.HDR", "kept\r\n");
  for (const char* node : {"NODE1", "NODE2", "NODE4"})
    std::filesystem::create_directories(root_ / node);
  vk::Run& run = start("/O");

  retype(1, "Harbor Lights BBS");
  retype(10, "C:\\LIVECAT");
  confirm("n");
  retype(14, "SYSOP");
  confirm("Y");
  retype(0, "C:\\NODE1");
  retype(1, "C:\\NODE2");
  retype(2, "");
  retype(3, "C:\\NODE4");
  confirm(" y ");
  keyboard_.press(keys::kDown).type("Arcade fun").press(keys::kEnter).type("Far out");
  confirm("y");
  run_configuration(run, keyboard_);

  std::vector<std::string> lines = default_settings();
  lines[1] = "Harbor Lights BBS";
  lines[10] = "C:\\LIVECAT";
  lines[14] = "SYSOP";
  lines.insert(lines.end(), {"C:\\NODE1", "C:\\NODE2", "", "C:\\NODE4"});
  for (int node = 5; node <= 15; ++node)
    lines.push_back("C:\\WC30\\WCWORK\\NODE" + std::to_string(node));
  const std::string written = crlf_lines(lines);
  EXPECT_EQ(read_file("VK-MENU.CFG"), written);
  EXPECT_EQ(read_file("NODE1/VK-MENU.CFG"), written);
  EXPECT_EQ(read_file("NODE2/VK-MENU.CFG"), written);
  EXPECT_FALSE(exists("NODE4/VK-MENU.CFG"));  // the copies stop at the first empty node row
  EXPECT_EQ(directory_names(root_),
            (std::vector<std::string>{"LIVECAT", "NODE1", "NODE2", "NODE4", "VK-MENU.CFG"}));

  EXPECT_EQ(read_file("LIVECAT/GAMES.HDR"), column_title_line("Arcade fun") + "\r\n");
  EXPECT_EQ(read_file("LIVECAT/SPACE.HDR"), column_title_line("Far out") + "\r\n");
  EXPECT_EQ(read_file("LIVECAT/MAIN.HDR"), "kept\r\n");  // blank description: no new header
  EXPECT_FALSE(exists("TEMP.TTT"));

  EXPECT_EQ(keyboard_.remaining(), 0u);
  EXPECT_DOUBLE_EQ(clock_.slept(), 2 + 2 + 4 + 4);
  EXPECT_EQ(run.config.bbs_name, "HARBOR LIGHTS BBS");
  EXPECT_EQ(run.config.node_path(2), "C:\\NODE2");
  EXPECT_EQ(run.pending_error, "");
  EXPECT_NE(console_.row_text(7).find("Copy VK-MENU.CFG to C:\\NODE2"), std::string::npos);
}

TEST_F(EditorTest, AReplyOtherThanYesGoesBackToEditingWithTheTextKept) {
  vk::Run& run = start("/O");
  keyboard_.type("Ann");
  confirm("");
  keyboard_.press(keys::kEnd).type("!");
  confirm("no");
  confirm("Y");
  confirm("Y");  // the node screen too, so that the file is written
  EXPECT_THROW(run_configuration(run, keyboard_), Fault);
  std::vector<std::string> lines = default_settings();
  lines[0] = "Annin Kestrelby" + std::string(19, ' ') + "!";
  for (int node = 1; node <= 15; ++node)
    lines.push_back("C:\\WC30\\WCWORK\\NODE" + std::to_string(node));
  EXPECT_EQ(read_file("VK-MENU.CFG"), crlf_lines(lines));
}

TEST_F(EditorTest, CopyStagePassesOverANodeItCannotReach) {
  std::vector<std::string> lines = default_settings();
  lines.insert(lines.end(), {"C:\\MISSING", "C:\\NODE2", "C:\\NODE3"});
  lines.resize(30);
  write_file("VK-MENU.CFG", crlf_lines(lines));
  std::filesystem::create_directories(root_ / "NODE2");
  std::filesystem::create_directories(root_ / "node3");
  vk::Run& run = start("/O");
  run.pending_error = "something before";
  copy_to_nodes(run, StartFrom::Defaults);
  EXPECT_EQ(read_file("NODE2/VK-MENU.CFG"), crlf_lines(lines));
  EXPECT_EQ(read_file("node3/VK-MENU.CFG"), crlf_lines(lines));
  EXPECT_DOUBLE_EQ(clock_.slept(), 8);
  EXPECT_EQ(run.pending_error, "");
  EXPECT_NE(console_.row_text(7).find("Copy VK-MENU.CFG to C:\\NODE3"), std::string::npos);
  EXPECT_EQ(run.config.node_path(1), "C:\\MISSING");
}

TEST_F(EditorTest, UpgradeCarriesAnOlderFileWithThreeNodes) {
  const std::string long_stat = "C:\\WILDCAT\\STATISTICS\\DISPLAYS\\WCPRO-STATS.BBS";
  write_file("VK-MENU.CFG",
             crlf_lines({"john smith", " my bbs ", "reserved", " 3,4 ", "c:\\livecat  ", long_stat,
                         "C:\\BULL.BBS", "C:\\N1", "C:\\N2", " C:\\N3 "}));
  for (const char* node : {"N1", "N2", "N3", "N4"})
    std::filesystem::create_directories(root_ / node);
  vk::Run& run = start("/U");
  confirm("Y");
  confirm("Y");
  run_configuration(run, keyboard_);

  std::vector<std::string> lines = default_settings();
  lines[0] = "JOHN SMITH";
  lines[1] = "MY BBS";
  lines[2] = "RESERVED";
  lines[3] = "3,4";
  lines[10] = "C:\\LIVECAT";
  lines[11] = long_stat.substr(0, 37);
  lines[12] = "C:\\BULL.BBS";
  lines.insert(lines.end(), {"C:\\N1", "C:\\N2", "C:\\N3"});
  lines.resize(30);
  const std::string written = crlf_lines(lines);
  EXPECT_EQ(read_file("VK-MENU.CFG"), written);
  for (const char* node : {"N1", "N2", "N3"})
    EXPECT_EQ(read_file(std::string(node) + "/VK-MENU.CFG"), written) << node;
  EXPECT_FALSE(exists("N4/VK-MENU.CFG"));
  EXPECT_DOUBLE_EQ(clock_.slept(), 2 + 2 + 3 * 4);
  EXPECT_NE(console_.row_text(7).find("Upgrade Completed"), std::string::npos);
  EXPECT_FALSE(exists("LIVECAT/TEMP.TTT"));
  EXPECT_FALSE(exists("TEMP.TTT"));
}

TEST_F(EditorTest, UpgradeWithTwentyNodesCopiesToEveryNodeTheTableHolds) {
  std::vector<std::string> old = {"a", "b", "", "2,1", "C:\\LIVECAT", "C:\\S.BBS", "C:\\B.BBS"};
  for (int node = 1; node <= 20; ++node) {
    old.push_back("C:\\N" + std::to_string(node));
    std::filesystem::create_directories(root_ / ("N" + std::to_string(node)));
  }
  write_file("VK-MENU.CFG", crlf_lines(old));
  vk::Run& run = start("/U");
  confirm("Y");
  confirm("Y");
  run_configuration(run, keyboard_);
  const std::string written = read_file("VK-MENU.CFG");
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 30);
  EXPECT_EQ(written.find("C:\\N16"), std::string::npos);
  for (int node = 1; node <= 20; ++node)
    EXPECT_EQ(read_file("N" + std::to_string(node) + "/VK-MENU.CFG"), written) << node;
  EXPECT_DOUBLE_EQ(clock_.slept(), 2 + 2 + 20 * 4);
}

TEST_F(EditorTest, UpgradeWithoutAnOlderFileFaultsBeforeWritingAnything) {
  vk::Run& run = start("/U");
  keyboard_.press(keys::kTab);
  EXPECT_THROW(run_configuration(run, keyboard_), Fault);
  EXPECT_EQ(run.pending_error, kReadingOldConfiguration);
  EXPECT_FALSE(exists("VK-MENU.CFG"));
  EXPECT_EQ(keyboard_.remaining(), 1u);
}

TEST_F(EditorTest, WithoutATerminalNothingIsWritten) {
  write_file("VK-MENU.CFG", "KEEP ME\r\n");
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[1]);
  vk::Run& run = start("/O");
  TerminalKeyboard keyboard(console_, fds[0]);
  try {
    run_configuration(run, keyboard);
    FAIL() << "the editor ran without a terminal";
  } catch (const Fault& fault) {
    EXPECT_EQ(std::string(fault.what()), kNoTerminal);
  }
  close(fds[0]);
  EXPECT_EQ(read_file("VK-MENU.CFG"), "KEEP ME\r\n");
}

}  // namespace
}  // namespace vk
