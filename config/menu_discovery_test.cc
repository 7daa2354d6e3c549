/*
 * Tests the discovery helpers through case tables, then the stage itself on a ScratchBoard whose
 * configuration names C:\LIVECAT and node path C:\NODE1, padded to 30 lines. Scripts drive the
 * header screen. SnapshotKeyboard copies the screen each time its script pauses, so a test can
 * check what was shown while the editor or the question was waiting. Files, sleeps on the fake
 * clock and screen cells are checked afterwards.
 */
#include "config/menu_discovery.h"

#include <gtest/gtest.h>

#include "board/column_title.h"
#include "config/editor.h"
#include "config/scratch_board.h"
#include "platform/fault.h"

namespace vk {
namespace {

TEST(MenuDiscovery, FirstWordStopsAtTheFirstBlank) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"MAIN games and more", "MAIN"}, {"Space", "Space"}, {" leading", ""}, {"", ""}};
  for (const auto& [line, word] : cases) EXPECT_EQ(first_word(line), word) << line;
}

TEST(MenuDiscovery, BatchLineNamesTheMenuAfterMonitorCfg) {
  // Some inputs are lower-case or padded. A path that merely contains monitor.cfg matches too, and
  // with two blanks the trimmed remainder keeps its inner blank.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"livecat c:\\wc30\\livecat\\monitor.cfg games", "GAMES"},
      {"  LIVECAT MONITOR.CFG SPACE  ", "SPACE"},
      {"LIVECAT MONITOR.CFG  two words", "TWO WORDS"},
      {"LIVECAT MONITOR.CFG", ""},
      {"echo off", std::nullopt},
      {"MONITOR.CFGX MAIN", "MAIN"},
  };
  for (const auto& [line, name] : cases) EXPECT_EQ(menu_named_by_batch_line(line), name) << line;
}

TEST(MenuDiscovery, OfferedMenusSkipEmptyEntriesAndStopAtFourteen) {
  std::vector<std::string> names = {"A", "", "B"};
  EXPECT_EQ(offered_menus(names), (std::vector<std::string>{"A", "B"}));
  // Appending 20 names gives A, empty, B and M0 to M19; the first 14 non-empty ones are A, B and
  // M0 to M11.
  for (int k = 0; k < 20; ++k) names.push_back("M" + std::to_string(k));
  std::vector<std::string> offered = offered_menus(names);
  ASSERT_EQ(offered.size(), 14u);
  EXPECT_EQ(offered.back(), "M11");
  EXPECT_TRUE(offered_menus({"", ""}).empty());
}

class MenuStageTest : public ScratchBoard {
 protected:
  void SetUp() override {
    ScratchBoard::SetUp();
    std::vector<std::string> lines = {"S", "B",           "", "2,1", "", "", "", "", "Y",
                                      "N", "C:\\LIVECAT", "", "",    "", "J"};
    lines.push_back("C:\\NODE1");
    lines.resize(30);
    write_file("VK-MENU.CFG", crlf_lines(lines));
    // NODE1 is the directory the full run copies VK-MENU.CFG into.
    std::filesystem::create_directories(root_ / "NODE1");
  }
};

TEST_F(MenuStageTest, DoorBatchFilesGiveTheirMenusInFileOrder) {
  // DOOR1's 'never' line is not reached, because a file's scan ends at its first named menu.
  // DOOR2's bare MONITOR.CFG line gives the empty entry before SPACE. DOOR3 is missing and DOOR15
  // is beyond the range.
  write_file(
      "DOOR1.BAT",
      "@echo off\r\n\r\ncd \\wc30\\livecat\r\nlivecat c:\\wc30\\livecat\\monitor.cfg games\r\n"
      "livecat monitor.cfg never\r\n");
  write_file("DOOR2.BAT", "LIVECAT MONITOR.CFG\r\nLIVECAT MONITOR.CFG space\r\n");
  write_file("door4.bat", "LIVECAT MONITOR.CFG main\r\n");
  write_file("DOOR15.BAT", "LIVECAT MONITOR.CFG fifteen\r\n");
  vk::Run& run = start("/C");
  EXPECT_EQ(find_menus_in_door_batches(run),
            (std::vector<std::string>{"GAMES", "", "SPACE", "MAIN"}));
  // One second per file found plus two per MONITOR.CFG line: 1+2, 1+2+2 and 1+2.
  EXPECT_DOUBLE_EQ(clock_.slept(), (1 + 2) + (1 + 2 + 2) + (1 + 2));
  EXPECT_EQ(cells(8, 11, 22), "Menu's Found");
  EXPECT_EQ(cells(9, 11, 15), "GAMES");
  EXPECT_EQ(cells(10, 11, 15), "SPACE");
  EXPECT_EQ(cells(11, 11, 14), "MAIN");
  EXPECT_EQ(console_.cell(9, 11), (Cell{'G', 15, 1}));
  EXPECT_NE(console_.row_text(6).find("Trying to Search Door Bat Files 1 up to 14 For Menu Info"),
            std::string::npos);
  EXPECT_EQ(console_.cell(12, 30), (Cell{' ', 15, 1}));  // the listing box is gone again
}

TEST_F(MenuStageTest, MenuListTakesTheFirstWordOfEveryLine) {
  write_file("LIVECAT/MNAMES.LST", "MAIN more words\r\nGames\r\n\r\n");
  vk::Run& run = start("/O");
  // The empty third line still gives an entry, an empty name.
  EXPECT_EQ(read_menu_name_list(run), (std::vector<std::string>{"MAIN", "Games", ""}));
  EXPECT_EQ(run.config.livecat_dir, "C:\\LIVECAT");
  EXPECT_EQ(run.pending_error, "");
}

TEST_F(MenuStageTest, MissingMenuListIsAFault) {
  vk::Run& run = start("/O");
  EXPECT_THROW(read_menu_name_list(run), Fault);
}

TEST_F(MenuStageTest, MenuListKeepsEveryName) {
  std::string list;
  for (int k = 1; k <= 40; ++k) list += "MENU" + std::to_string(k) + "\r\n";
  write_file("LIVECAT/mnames.lst", list);
  vk::Run& run = start("/O");
  std::vector<std::string> names = read_menu_name_list(run);
  ASSERT_EQ(names.size(), 40u);
  EXPECT_EQ(names.back(), "MENU40");
}

TEST_F(MenuStageTest, OnlyTheFirstFourteenMenusAreOffered) {
  std::vector<std::string> names;
  for (int k = 1; k <= 16; ++k) names.push_back("MENU" + std::to_string(k));
  vk::Run& run = start("/O");
  run.config.livecat_dir = "C:\\LIVECAT";
  // 'First' goes on row 9 for MENU1, and 13 Downs reach row 22 for MENU14. MENU2 has no
  // description and MENU15 no row, so neither gets a file.
  keyboard_.type("First").press(keys::kDown, 13).type("Fourteenth");
  confirm("y");
  header_screen(run, keyboard_, names);

  EXPECT_EQ(read_file("LIVECAT/MENU1.HDR"), column_title_line("First") + "\r\n");
  EXPECT_EQ(read_file("LIVECAT/MENU14.HDR"), column_title_line("Fourteenth") + "\r\n");
  EXPECT_FALSE(exists("LIVECAT/MENU15.HDR"));
  EXPECT_FALSE(exists("LIVECAT/MENU2.HDR"));
  EXPECT_FALSE(exists("TEMP.TTT"));
}

// Keeps a copy of the screen when the script reaches a pause.
class SnapshotKeyboard : public ScriptedKeyboard {
 public:
  using ScriptedKeyboard::ScriptedKeyboard;
  // An empty poll means the script is at a pause, so the whole screen is copied then. Rows are
  // indexed from 1, leaving slot 0 unused.
  std::optional<Key> poll() override {
    std::optional<Key> key = ScriptedKeyboard::poll();
    if (!key)
      for (int row = 1; row <= Screen::kRows; ++row) snapshot[row] = console_.row_text(row);
    return key;
  }
  std::string snapshot[Screen::kRows + 1];
};

TEST_F(MenuStageTest, FourteenthFieldRowIsNotOverwrittenByTheQuestion) {
  std::vector<std::string> names;
  for (int k = 1; k <= 14; ++k) names.push_back("M" + std::to_string(k));
  vk::Run& run = start("/O");
  run.config.livecat_dir = "C:\\LIVECAT";
  SnapshotKeyboard keyboard(console_);
  // Fourteen menus fill field rows 9 to 22, so the question moves to row 24. The pause after Tab
  // takes the snapshot while the question waits.
  keyboard.press(keys::kDown, 13).type("Row22 text").press(keys::kTab).pause().type("Y\r");
  header_screen(run, keyboard, names);
  const std::string& row22 = keyboard.snapshot[22];
  const std::string& row24 = keyboard.snapshot[24];
  // Offsets are 0-based: 19 is column 20, where names start, and 41 is column 42, where fields
  // start.
  EXPECT_EQ(row22.substr(19, 3), "M14");
  EXPECT_EQ(row22.substr(41, 10), "Row22 text");
  EXPECT_NE(row24.find(std::string(kHeaderQuestion) + "? "), std::string::npos);
  EXPECT_EQ(read_file("LIVECAT/M14.HDR"), column_title_line("Row22 text") + "\r\n");
}

TEST_F(MenuStageTest, DescriptionsStayWithTheirMenusAcrossEmptyEntries) {
  vk::Run& run = start("/O");
  run.config.livecat_dir = "C:\\LIVECAT";
  SnapshotKeyboard keyboard(console_);
  // Rows: ALPHA 9, GAMMA 10, DELTA 11. The second menu only gets a description.
  keyboard.press(keys::kDown).type("for gamma").pause().press(keys::kTab).type("y\r");
  // Empty entries are dropped before rows are assigned, so GAMMA sits on row 10 and row 12 stays
  // empty.
  header_screen(run, keyboard, {"ALPHA", "", "GAMMA", "", "DELTA"});
  EXPECT_EQ(keyboard.snapshot[9].substr(19, 5), "ALPHA");
  EXPECT_EQ(keyboard.snapshot[10].substr(19, 5), "GAMMA");
  EXPECT_EQ(keyboard.snapshot[10].substr(41, 9), "for gamma");
  EXPECT_EQ(keyboard.snapshot[11].substr(19, 5), "DELTA");
  EXPECT_EQ(keyboard.snapshot[12].substr(19, 5), "     ");
  EXPECT_EQ(read_file("LIVECAT/GAMMA.HDR"), column_title_line("for gamma") + "\r\n");
  EXPECT_FALSE(exists("LIVECAT/ALPHA.HDR"));
  EXPECT_FALSE(exists("LIVECAT/DELTA.HDR"));
  EXPECT_EQ(console_.cell(12, 30), (Cell{' ', 7, 0}));  // rows 4 to 23 blanked at the end
}

TEST_F(MenuStageTest, WithoutMenusTheHeaderScreenIsSkippedAndTheCopiesFollow) {
  vk::Run& run = start("/C");
  confirm("Y");
  keyboard_.press(keys::kHome);
  // Node 1 row only; the other rows cleared.
  keyboard_.type("C:\\NODE1");
  // After the first confirm, these keys rewrite the node-path rows. 'C:\NODE1' is 8 characters,
  // and 27 Deletes clear the rest of its 35 columns. The 14 rows below it take 35 Deletes each.
  keyboard_.press(keys::kDel, 27);
  for (int row = 1; row < 15; ++row) {
    keyboard_.press(keys::kHome).press(keys::kDown, row);
    keyboard_.press(keys::kDel, 35);
  }
  confirm("Y");
  run_configuration(run, keyboard_);
  // No keys are left over, so the header screen, skipped for lack of menus, consumed none.
  EXPECT_EQ(keyboard_.remaining(), 0u);
  EXPECT_FALSE(exists("TEMP.TTT"));
  EXPECT_EQ(read_file("NODE1/VK-MENU.CFG"), read_file("VK-MENU.CFG"));
  // The screens' pauses, the search, one node copied, and the copy report.
  EXPECT_DOUBLE_EQ(clock_.slept(), 2 + 2 + 3 + 4 + 4);
}

TEST_F(MenuStageTest, HeaderFilesComeOnlyFromNonEmptyDescriptions) {
  write_file("LIVECAT/ONE.HDR", "old header\r\n");
  vk::Run& run = start("/O");
  run.config.livecat_dir = "C:\\LIVECAT";
  // The empty descriptions leave ONE's old header untouched and create no THREE.HDR.
  write_menu_headers(run, {"ONE", "TWO", "THREE"}, {"", "Second menu", ""});
  EXPECT_EQ(read_file("LIVECAT/ONE.HDR"), "old header\r\n");
  EXPECT_EQ(read_file("LIVECAT/TWO.HDR"), column_title_line("Second menu") + "\r\n");
  EXPECT_FALSE(exists("LIVECAT/THREE.HDR"));
  EXPECT_FALSE(exists("TEMP.TTT"));
}

}  // namespace
}  // namespace vk
