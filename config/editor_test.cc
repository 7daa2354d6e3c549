/*
 * Tests the configuration editor that `run_configuration` runs over a scratch board. A settings
 * screen of fifteen rows comes first, then a screen of fifteen node paths. Each screen ends in a
 * question answered through `confirm`. Only after both are confirmed is VK-MENU.CFG written, with
 * VK-MENU.BAK kept first, then copied to node directories, after which header files are made from
 * LIVECAT/mnames.lst. Keys are scripted on `keyboard_`, and when they run out `run_configuration`
 * throws `Fault`, so a test can stop the edit at any point and inspect the screen cells, the
 * files, `clock_.slept()` and the unread keys. Standalone tests cover `terminal_refusal`,
 * `copy_failure` and the /U upgrade of an older file.
 */
#include "config/editor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "board/column_title.h"
#include "config/config_screen.h"
#include "config/scratch_board.h"
#include "config/upgrade.h"
#include "platform/fault.h"
#include "run/text.h"

namespace vk {
namespace {

using EditorTest = ScratchBoard;

// The lines an untouched settings screen saves, with the node lines after them.
std::vector<std::string> default_settings() {
  // Row 2 is empty to match the empty third label, so the reserved row shows only blanks on the
  // screen.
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

// The files of the board's current directory, by name.
std::vector<std::string> directory_names(const std::filesystem::path& dir) {
  // Only the top level is listed; sorting makes comparisons independent of the order
  // `directory_iterator` yields.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Each label is padded to 24 characters ending in the colon, filling columns 8 to 31. For example,
// "Path for Node 1" is 15 characters, plus 8 blanks and ':' makes 24, and for node 15 it is 16 + 7
// + 1.
TEST(EditorLabels, NodeLabelsHoldTheColonInTheTwentyFourthPlace) {
  EXPECT_EQ(node_label(1), "Path for Node 1        :");
  EXPECT_EQ(node_label(15), "Path for Node 15       :");
  for (const std::string& label : settings_labels()) {
    if (!label.empty()) {
      EXPECT_EQ(label.size(), 24u) << label;
    }
  }
  // Fifteen labels, one per settings row; the third is empty, and so is its value in
  // `default_settings`.
  EXPECT_EQ(settings_labels().size(), 15u);
  EXPECT_TRUE(settings_labels()[2].empty());
}

// A one-line file is too short to start from, so the built-in values are shown, and the file is
// left byte for byte as it was, since nothing was confirmed.
TEST_F(EditorTest, SettingsScreenShowsBuiltInValuesOverAFileTooShortToStartFrom) {
  write_file("VK-MENU.CFG", "KEEP ME\r\n");
  vk::Run& run = start("/O");
  EXPECT_THROW(run_configuration(run, keyboard_), Fault);  // no keys: the edit cannot go on

  EXPECT_NE(console_.row_text(2).find("Velotrak Menu  V0.995"), std::string::npos);
  EXPECT_NE(console_.row_text(5).find(kConfigurationTitle), std::string::npos);
  // Labels sit in columns 8 to 31, drawn 15 on 1; values start at column 33 in 0 on 15, and the
  // field stops at column 68, as column 69 is back on background 1.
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
  // The cursor starts at the field's top left cell, row 7, column 33.
  EXPECT_EQ(console_.row(), 7);
  EXPECT_EQ(console_.col(), 33);
  EXPECT_EQ(read_file("VK-MENU.CFG"), "KEEP ME\r\n");
}

TEST_F(EditorTest, ScreensStartFromTheCurrentFileAsItStands) {
  const std::vector<std::string> file = hand_made_configuration();
  ASSERT_EQ(file[11].size(), 40u);
  write_file("VK-MENU.CFG", crlf_lines(file));
  vk::Run& run = start("/O");
  confirm("Y");  // the keys end on the node screen
  EXPECT_THROW(run_configuration(run, keyboard_), Fault);
  for (int k = 0; k < 15; ++k)
    EXPECT_EQ(trim_right(cells(7 + k, 33, 72)), trim_right(file[15 + k])) << "node row " << 7 + k;
  EXPECT_EQ(read_file("VK-MENU.CFG"), crlf_lines(file));
  // The configuration read from the file is visible on the run even though the edit faulted.
  EXPECT_EQ(run.config.sysop_name, "ANN SYSOP");  // what the rest of the run sees

  keyboard_.pause();
  vk::Run& again = start("/O");
  EXPECT_THROW(run_configuration(again, keyboard_), Fault);
  for (int k = 0; k < 15; ++k)
    EXPECT_EQ(trim_right(cells(7 + k, 33, 72)), trim_right(file[k])) << "settings row " << 7 + k;
  // This value is displayed beginning with a blank, as the cells from column 33 show.
  EXPECT_EQ(cells(10, 33, 36), " 3,4");
  EXPECT_EQ(cells(18, 33, 72), file[11]);  // shown whole, past the field
}

// Three yeses answer the settings screen, the node screen and the header screen. With nothing
// typed, every line, even the 40-character one, is written back as read, the backup equals the old
// file, and no header file is made.
TEST_F(EditorTest, RowsLeftAloneAreWrittenBackAsTheyStandAndTheFileIsKept) {
  const std::vector<std::string> file = hand_made_configuration();
  write_file("VK-MENU.CFG", crlf_lines(file));
  write_file("LIVECAT/mnames.lst", "MAIN\r\n");
  std::filesystem::create_directories(root_ / "Nodes" / "Node1");
  std::filesystem::create_directories(root_ / "Nodes" / "Node3");
  vk::Run& run = start("/O");
  confirm("Y");
  confirm("Y");
  confirm("Y");
  run_configuration(run, keyboard_);
  EXPECT_EQ(read_file("VK-MENU.CFG"), crlf_lines(file));
  EXPECT_EQ(read_file("VK-MENU.BAK"), crlf_lines(file));
  EXPECT_EQ(read_file("Nodes/Node1/VK-MENU.CFG"), crlf_lines(file));
  EXPECT_EQ(read_file("Nodes/Node3/VK-MENU.CFG"), crlf_lines(file));
  EXPECT_FALSE(exists("LIVECAT/MAIN.HDR"));
  // Node 20 lies beyond the fifteen rows on the screen, yet its path still comes from the file,
  // and the report counts 2 of 20 because only Node1 and Node3 exist.
  EXPECT_EQ(run.config.node_path(20), "C:\\Nodes\\Node20");
  EXPECT_NE(console_.row_text(22).find("VK-MENU.CFG copied to 2 of 20 node directories"),
            std::string::npos);
}

TEST_F(EditorTest, AnEditedRowIsSavedFromTheScreenTheOthersAsTheyStand) {
  const std::vector<std::string> file = hand_made_configuration();
  write_file("VK-MENU.CFG", crlf_lines(file));
  write_file("LIVECAT/mnames.lst", "MAIN\r\n");
  vk::Run& run = start("/O");
  retype(1, "Harbour Lights");
  // Home then eleven Downs reaches row 11, and "D" overwrites its first character.
  keyboard_.press(keys::kHome).press(keys::kDown, 11).type("D");  // one letter of the long path
  // Typing a row's own first letter over it still leaves the saved line equal to the file's.
  keyboard_.press(keys::kHome).press(keys::kDown, 14).type("J");  // typed over by itself
  confirm("Y");
  retype(0, "C:\\NODE1");
  confirm("Y");
  confirm("Y");
  run_configuration(run, keyboard_);
  std::vector<std::string> expected = file;
  expected[1] = "Harbour Lights";
  // An edited row is read back over 37 columns. For example, the 40-character line becomes "D"
  // plus characters 1 to 36 of the old line, 37 in all, and its last three are dropped.
  expected[11] = "D" + file[11].substr(1, 36);  // an edited row keeps what its 37 columns hold
  expected[15] = "C:\\NODE1";
  EXPECT_EQ(read_file("VK-MENU.CFG"), crlf_lines(expected));
  EXPECT_EQ(read_file("VK-MENU.BAK"), crlf_lines(file));
}

TEST_F(EditorTest, NodeRowsAFileHasNoLineForStartEmpty) {
  std::vector<std::string> file = hand_made_configuration();
  // Fifteen settings lines plus five node lines; the other ten node rows have nothing to start
  // from.
  file.resize(20);  // five nodes
  write_file("VK-MENU.CFG", crlf_lines(file));
  vk::Run& run = start("/O");
  confirm("Y");
  confirm("Y");
  EXPECT_THROW(run_configuration(run, keyboard_), Fault);  // no mnames.lst, after the write
  // The missing node lines are written as empty lines, so the file grows to 30 lines.
  file.resize(30);
  EXPECT_EQ(read_file("VK-MENU.CFG"), crlf_lines(file));
}

TEST_F(EditorTest, NothingIsWrittenWhenTheOldFileCannotBeKept) {
  const std::string old_file = crlf_lines(hand_made_configuration());
  write_file("VK-MENU.CFG", old_file);
  // A directory named VK-MENU.BAK makes the backup impossible, and the fault must name it before
  // VK-MENU.CFG is touched.
  std::filesystem::create_directories(root_ / "VK-MENU.BAK");  // not a file: no copy there
  vk::Run& run = start("/O");
  confirm("Y");
  confirm("Y");
  try {
    run_configuration(run, keyboard_);
    FAIL() << "the file was written without its backup";
  } catch (const Fault& fault) {
    EXPECT_NE(std::string(fault.what()).find("VK-MENU.BAK"), std::string::npos) << fault.what();
  }
  EXPECT_EQ(read_file("VK-MENU.CFG"), old_file);
}

// Each case pairs the facts with the expected refusal text, or none. A size of 0x0 is accepted as
// unknown; otherwise both at least 80 columns and at least 24 rows are required, so 132x23 and
// 79x50 each fail on one side.
TEST(TerminalRefusal, TheEditorNeedsTwoTerminalsThatPlaceTheCursorOf80By24) {
  const std::string needs =
      "The configuration editor needs a terminal of at least 80x24 that can place the cursor, but ";
  const std::string elsewhere = ": start vk-menu /O in a terminal window or an ssh session";
  const struct {
    TerminalFacts facts;
    std::optional<std::string> refusal;
  } cases[] = {
      {{true, true, "xterm", 25, 80}, std::nullopt},
      {{true, true, "linux", 24, 80}, std::nullopt},
      {{true, true, "screen", 0, 0}, std::nullopt},  // a terminal that does not tell its size
      {{false, true, "xterm", 25, 80}, needs + "standard input is not a terminal" + elsewhere},
      {{true, false, "xterm", 25, 80}, needs + "standard output is not a terminal" + elsewhere},
      {{true, true, "", 25, 80}, needs + "TERM is not set" + elsewhere},
      {{true, true, "dumb", 25, 80}, needs + "TERM is dumb" + elsewhere},
      {{true, true, "xterm", 20, 70},
       needs + "this one is 70x20: make the window larger and start vk-menu /O again"},
      {{true, true, "xterm", 23, 132},
       needs + "this one is 132x23: make the window larger and start vk-menu /O again"},
      {{true, true, "xterm", 50, 79},
       needs + "this one is 79x50: make the window larger and start vk-menu /O again"},
  };
  // The streamed term and size label any failing case.
  for (const auto& c : cases)
    EXPECT_EQ(terminal_refusal(c.facts, "/O"), c.refusal)
        << c.facts.term << " " << c.facts.cols << "x" << c.facts.rows;
}

// Keys are queued for a settings edit, a yes, a node edit and the Tab that would reach the node
// question. The watcher returns a refusal from its call numbered as many as the queued keys
// onward, and the test expects exactly one key left unread.
TEST_F(EditorTest, AWindowMadeTooSmallWhileEditingStopsTheEditAndSavesNothing) {
  const std::string old_file = crlf_lines(hand_made_configuration());
  write_file("VK-MENU.CFG", old_file);
  retype(1, "New BBS");
  confirm("Y");
  retype(0, "C:\\NODE1");
  keyboard_.press(keys::kTab);
  int polls = 0;
  // Taken before the watcher is built, so the count is fixed at the full script.
  const size_t all_keys = keyboard_.remaining();
  WatchedKeyboard watched(console_, keyboard_, [&]() -> std::optional<std::string> {
    // The window shrinks on the node screen, before its question is answered.
    if (++polls > static_cast<int>(all_keys) - 1) return "the window is 70x20 now";
    return std::nullopt;
  });
  vk::Run& run = start("/O");
  try {
    run_configuration(run, watched);
    FAIL() << "the edit went on";
  } catch (const Fault& fault) {
    // The refusal surfaces as a `Fault` with code `kRefused` and the watcher's own text.
    EXPECT_EQ(fault.code(), kRefused);
    EXPECT_STREQ(fault.what(), "the window is 70x20 now");
  }
  EXPECT_EQ(keyboard_.remaining(), 1u);
  EXPECT_EQ(read_file("VK-MENU.CFG"), old_file);
  // Only what the fixture and the test made remains: no backup and no temporary file.
  EXPECT_EQ(directory_names(root_), (std::vector<std::string>{"LIVECAT", "VK-MENU.CFG"}));
}

TEST_F(EditorTest, QuestionFollowsTheEditAndTheConfirmedSettingsWaitForTheNodes) {
  write_file("VK-MENU.CFG", "KEEP ME\r\n");
  vk::Run& run = start("/O");
  confirm("Y");
  // The settings screen is confirmed, then the node screen ends with Tab, and the keys run out
  // while the question waits.
  keyboard_.press(keys::kTab);  // node screen edited, then the input ends at the question
  EXPECT_THROW(run_configuration(run, keyboard_), Fault);

  // The settings are written only with the node paths, in one piece.
  EXPECT_EQ(read_file("VK-MENU.CFG"), "KEEP ME\r\n");
  // Two seconds of pause follow the confirmed settings screen.
  EXPECT_DOUBLE_EQ(clock_.slept(), 2);
  EXPECT_EQ(cells(6, 20, 59), "ERASE all Node Paths that are NOT ACTIVE");
  EXPECT_EQ(cells(7, 8, 31), "Path for Node 1        :");
  EXPECT_EQ(cells(21, 8, 31), "Path for Node 15       :");
  EXPECT_EQ(trim_right(cells(7, 33, 68)), "C:\\WC30\\WCWORK\\NODE1");
  EXPECT_EQ(trim_right(cells(21, 33, 68)), "C:\\WC30\\WCWORK\\NODE15");
  // The question replaced the note about additional nodes on row 22.
  const std::string asked = std::string(kConfigurationQuestion) + "? ";
  // The question starts at column 10 of row 22, and since `cells` is inclusive, it ends at column
  // 9 plus its length.
  EXPECT_EQ(cells(22, 10, 9 + static_cast<int>(asked.size())), asked);
  EXPECT_EQ(console_.cell(22, 10).bg, 1);
  EXPECT_EQ(console_.row_text(22).find("Additional Nodes"), std::string::npos);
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
  // The old file ends without a line end, so any rewrite, even an unchanged one, would show in the
  // byte comparison.
  const std::string old_file = crlf_lines({"OLD SYSOP", "OLD BBS"}) + "no line end \x1a";
  for (const auto& c : cases) {
    // Each stopping point is tried both with an existing file and with none.
    for (bool had_file : {true, false}) {
      if (had_file)
        write_file("VK-MENU.CFG", old_file);
      else
        std::filesystem::remove(root_ / "VK-MENU.CFG");
      const std::vector<std::string> before = directory_names(root_);
      vk::Run& run = start("/O");
      c.keys();
      EXPECT_THROW(run_configuration(run, keyboard_), Fault) << c.where;
      // Every scripted key must have been read, so the stop came where the case says.
      EXPECT_EQ(keyboard_.remaining(), 0u) << c.where;
      if (had_file) {
        EXPECT_EQ(read_file("VK-MENU.CFG"), old_file) << c.where;
      } else {
        EXPECT_FALSE(exists("VK-MENU.CFG")) << c.where;
      }
      // The directory listing before and after must match, so no backup or partial file was left.
      EXPECT_EQ(directory_names(root_), before) << c.where;  // no temporary left either
    }
  }
}

TEST_F(EditorTest, NodeScreenShowsTheNoteAboutFurtherNodes) {
  vk::Run& run = start("/O");
  confirm("Y");
  EXPECT_THROW(run_configuration(run, keyboard_), Fault);
  // Before its question, row 22 of the node screen carries this note, from column 10 to 71.
  EXPECT_EQ(cells(22, 10, 71), "Additional Nodes Maybe added by Editing VK-MENU.CFG - See Docs");
}

TEST_F(EditorTest, ConfiguresABoardFromItsDefaultsAsTheSysopTypes) {
  write_file("VK-MENU.CFG", "an older file\r\n");
  // The header screen lists MAIN, Games and Space; the blank line and the line starting with a
  // blank get no row, as the typed descriptions land in GAMES.HDR and SPACE.HDR.
  write_file("LIVECAT/mnames.lst", "MAIN more words\r\n\r\nGames\r\n leading\r\nSpace\r\n");
  write_file("LIVECAT/MAIN.HDR", "kept\r\n");
  for (const char* node : {"NODE1", "NODE2", "NODE4"})
    std::filesystem::create_directories(root_ / node);
  vk::Run& run = start("/O");

  retype(1, "Harbor Lights BBS");
  retype(10, "C:\\LIVECAT");
  // A no returns to the settings edit with the typed values kept, so row 14 can still be changed.
  confirm("n");
  retype(14, "SYSOP");
  confirm("Y");
  retype(0, "C:\\NODE1");
  retype(1, "C:\\NODE2");
  retype(2, "");
  retype(3, "C:\\NODE4");
  // The reply is taken as yes despite the surrounding blanks and the lower case.
  confirm(" y ");
  // Down skips the MAIN row, leaving it blank, and Enter moves to the Space row.
  keyboard_.press(keys::kDown).type("Arcade fun").press(keys::kEnter).type("Far out");
  confirm("y");
  run_configuration(run, keyboard_);

  std::vector<std::string> lines = default_settings();
  lines[1] = "Harbor Lights BBS";
  lines[10] = "C:\\LIVECAT";
  lines[14] = "SYSOP";
  lines.insert(lines.end(), {"C:\\NODE1", "C:\\NODE2", "", "C:\\NODE4"});
  // Node rows left alone keep their built-in paths.
  for (int node = 5; node <= 15; ++node)
    lines.push_back("C:\\WC30\\WCWORK\\NODE" + std::to_string(node));
  const std::string written = crlf_lines(lines);
  EXPECT_EQ(read_file("VK-MENU.CFG"), written);
  EXPECT_EQ(read_file("NODE1/VK-MENU.CFG"), written);
  EXPECT_EQ(read_file("NODE2/VK-MENU.CFG"), written);
  // NODE4 exists, but node row 3 was blanked, so copying ends before it.
  EXPECT_FALSE(exists("NODE4/VK-MENU.CFG"));  // the copies stop at the first empty node row
  EXPECT_EQ(directory_names(root_), (std::vector<std::string>{"LIVECAT", "NODE1", "NODE2", "NODE4",
                                                              "VK-MENU.BAK", "VK-MENU.CFG"}));
  EXPECT_EQ(read_file("VK-MENU.BAK"), "an older file\r\n");  // too short to start from: kept

  EXPECT_EQ(read_file("LIVECAT/GAMES.HDR"), column_title_line("Arcade fun") + "\r\n");
  EXPECT_EQ(read_file("LIVECAT/SPACE.HDR"), column_title_line("Far out") + "\r\n");
  EXPECT_EQ(read_file("LIVECAT/MAIN.HDR"), "kept\r\n");  // blank description: no new header
  EXPECT_FALSE(exists("TEMP.TTT"));

  EXPECT_EQ(keyboard_.remaining(), 0u);
  // Two seconds for each screen, four for each of the two copied nodes, and four for the report.
  EXPECT_DOUBLE_EQ(clock_.slept(), 2 + 2 + 4 + 4 + 4);  // the screens, two nodes, the report
  // The run's copy of the settings is upper-cased, while the file keeps the typed case.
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

TEST_F(EditorTest, CopyStageReportsEveryNodeOnTheScreenAndInTheTranscript) {
  ::unsetenv("VKMENU_DRIVE_Q");
  std::vector<std::string> lines = default_settings();
  lines.insert(lines.end(), {"C:\\MISSING", "C:\\NODE2", "Q:\\NODE3", "C:\\NODE4"});
  lines.resize(30);
  write_file("VK-MENU.CFG", crlf_lines(lines));
  std::filesystem::create_directories(root_ / "NODE2");
  // The lower-case directory still receives the copy for C:\NODE4.
  std::filesystem::create_directories(root_ / "node4");
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::string transcript;
  {
    Console console(ConsoleOutput::Transcript, fds[1]);
    vk::Run run(console, clock_, "/O");
    // A completed copy stage clears any earlier error.
    run.pending_error = "something before";
    copy_to_nodes(run, StartFrom::Defaults);
    EXPECT_EQ(run.pending_error, "");
    EXPECT_EQ(run.config.node_path(1), "C:\\MISSING");
    // Every node is reported under the status box, the count last.
    EXPECT_EQ(trim_right(console.row_text(10)),
              "          Node 1: not copied to C:\\MISSING - no such directory");
    // Report lines start at column 11, 14 on the status colours, one row per node from row 10, and
    // the count comes last.
    EXPECT_EQ(console.cell(10, 11).fg, 14);
    EXPECT_EQ(trim_right(console.row_text(11)), "          Node 2: copied to C:\\NODE2");
    EXPECT_EQ(trim_right(console.row_text(12)),
              "          Node 3: not copied to Q:\\NODE3 - drive Q: is not mapped");
    EXPECT_EQ(trim_right(console.row_text(13)), "          Node 4: copied to C:\\NODE4");
    EXPECT_EQ(trim_right(console.row_text(14)),
              "          VK-MENU.CFG copied to 2 of 4 node directories");
  }
  ::close(fds[1]);
  char buffer[4096];
  // The write end is closed, so the read loop stops at end of file.
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    transcript.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  EXPECT_EQ(transcript,
            "Reading VK-MENU.CFG File\n"
            "Not copied to C:\\MISSING: no such directory\n"
            "Copy VK-MENU.CFG to C:\\NODE2\n"
            "Not copied to Q:\\NODE3: drive Q: is not mapped\n"
            "Copy VK-MENU.CFG to C:\\NODE4\n"
            "VK-MENU.CFG copied to 2 of 4 node directories\n");
  EXPECT_EQ(read_file("NODE2/VK-MENU.CFG"), crlf_lines(lines));
  EXPECT_EQ(read_file("node4/VK-MENU.CFG"), crlf_lines(lines));
  // Each node's box stands four seconds, and the report four more.
  EXPECT_DOUBLE_EQ(clock_.slept(), 4 * 4 + 4);
}

TEST_F(EditorTest, ACopyThatFailsSaysWhy) {
  ::unsetenv("VKMENU_DRIVE_Q");
  std::filesystem::create_directories(root_ / "NODE1");
  // Each case gives the node's directory, a copy result code and the wording expected.
  const struct {
    const char* directory;
    int code;
    const char* why;
  } cases[] = {
      {"C:\\NODE1", 0, ""},
      {"Q:\\NODE1", 3, "drive Q: is not mapped"},
      {"C:\\NODE9", 2, "no such directory"},
      {"C:\\NODE1", kAccessDenied, "permission denied"},
      {"C:\\NODE1", kWriteProtected, "read-only file system"},
      {"C:\\NODE1", kSharingViolation, "its VK-MENU.CFG is in use"},
      {"C:\\NODE1", kDiskFull, "disk full"},
      {"C:\\NODE1", kGeneralFailure, "the copy failed (DOS error 31)"},
  };
  // Code 0 gives no text; code 3 is reported as an unmapped drive only for the Q: path; the last
  // case shows a generic message carrying the error number.
  for (const auto& c : cases)
    EXPECT_EQ(copy_failure(c.directory, c.code), c.why) << c.directory << " " << c.code;
}

TEST_F(EditorTest, UpgradeCarriesAnOlderFileWithThreeNodes) {
  const std::string long_stat = "C:\\WILDCAT\\STATISTICS\\DISPLAYS\\WCPRO-STATS.BBS";
  // An older ten-line layout: name, board name, a reserved line, "3,4", the LIVECAT path, a
  // statistics display, a bulletin, then three node paths, with stray blanks and lower case.
  write_file("VK-MENU.CFG",
             crlf_lines({"john smith", " my bbs ", "reserved", " 3,4 ", "c:\\livecat  ", long_stat,
                         "C:\\BULL.BBS", "C:\\N1", "C:\\N2", " C:\\N3 "}));
  for (const char* node : {"N1", "N2", "N3", "N4"})
    std::filesystem::create_directories(root_ / node);
  // /U reads the older layout and shows it on the same two screens.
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
  // Values are trimmed and upper-cased into their new rows; the 47-character statistics path keeps
  // its first 37 characters.
  lines[11] = long_stat.substr(0, 37);
  lines[12] = "C:\\BULL.BBS";
  lines.insert(lines.end(), {"C:\\N1", "C:\\N2", "C:\\N3"});
  lines.resize(30);
  const std::string written = crlf_lines(lines);
  EXPECT_EQ(read_file("VK-MENU.CFG"), written);
  for (const char* node : {"N1", "N2", "N3"})
    EXPECT_EQ(read_file(std::string(node) + "/VK-MENU.CFG"), written) << node;
  // Only the three listed nodes are copied to, although N4 exists.
  EXPECT_FALSE(exists("N4/VK-MENU.CFG"));
  // Both screens, then four seconds for each of the three copies; no report pause is counted here.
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
  // The file holds fifteen settings and fifteen node lines, so nodes 16 to 20 are left out of it.
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 30);
  EXPECT_EQ(written.find("C:\\N16"), std::string::npos);
  // The copies still reach all twenty directories from the node table read in.
  for (int node = 1; node <= 20; ++node)
    EXPECT_EQ(read_file("N" + std::to_string(node) + "/VK-MENU.CFG"), written) << node;
  EXPECT_DOUBLE_EQ(clock_.slept(), 2 + 2 + 20 * 4);
}

// With no older file, /U faults before reading any key, which is why the Tab stays unread.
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
  // With its write end closed, the pipe gives a keyboard that is not a terminal.
  ASSERT_EQ(pipe(fds), 0);
  close(fds[1]);
  vk::Run& run = start("/O");
  TerminalKeyboard keyboard(console_, fds[0]);
  try {
    run_configuration(run, keyboard);
    FAIL() << "the editor ran without a terminal";
  } catch (const Fault& fault) {
    // The fault carries exactly `kNoTerminal`, and the existing file must still be untouched.
    EXPECT_EQ(std::string(fault.what()), kNoTerminal);
  }
  close(fds[0]);
  EXPECT_EQ(read_file("VK-MENU.CFG"), "KEEP ME\r\n");
}

}  // namespace
}  // namespace vk
