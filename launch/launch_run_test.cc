/*
 * Drives launch_run end to end on a scratch drive holding a LiveCat directory with the menu SPACE
 * and two nodes, each with its own drop file. Each launch builds a fresh Console and Run over one
 * shared transcript file, so status lines from successive launches accumulate in order. The Run is
 * kept in the fixture so a test can read its pending_error after launch_run throws Fault. Tests
 * then compare the transcript, the files' exact bytes and the set of files in LIVECAT.
 */
#include "launch/launch_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "board/log_record.h"
#include "launch/launch_command.h"
#include "platform/fault.h"
#include "tests/scratch.h"

namespace vk {
namespace {

// The alias replaces only a name equal to sysop_name: a different name, even one that starts with
// it, is kept, and an empty alias keeps the sysop's own name.
TEST(SysopAlias, OnlyTheSysopPlaysUnderTheAlias) {
  struct Case {
    const char* alias;
    const char* player;
    const char* recorded;
  } cases[] = {
      {"Night Owl", "DIDE VEVU", "Night Owl"},
      {"Night Owl", "SYSOP", "SYSOP"},
      {"Night Owl", "DIDE VEVU JR", "DIDE VEVU JR"},
      {"", "DIDE VEVU", "DIDE VEVU"},
  };
  for (const Case& c : cases) {
    Config config;
    config.sysop_name = "DIDE VEVU";
    config.sysop_alias = c.alias;
    EXPECT_EQ(apply_sysop_alias(config, c.player), c.recorded) << c.alias << "|" << c.player;
  }
}

// Each image record is 78 characters, two entries side by side, the left padded to 44 and the
// right to 34; the blank "[ ] .." entries of the SetUp image never reach SPACE.STR.
std::string image_record(const std::string& left, const std::string& right) {
  std::string l = left, r = right;
  l.resize(44, ' ');
  r.resize(34, ' ');
  return l + r;
}

std::string column_title() {
  std::string d(1, '\xC4');
  return "\xD6" + d + " Game " + d + " Space Games        " + std::string(5, '\xC4') + " Usage " +
         std::string(3, '\xC4') + " Last Player " + std::string(6, '\xC4') + " Date " + d +
         " Time " + d + "\xB7";
}

// The name goes on the tenth of 52 lines and every other line is "0"; the first launch shows it
// read from there as "DIDE VEVU".
std::string door_sys(const std::string& name) {
  std::string bytes;
  for (int n = 1; n <= 52; ++n) bytes += (n == 10 ? name : "0") + std::string("\r\n");
  return bytes;
}

// A board with the menu SPACE and two nodes, driven through launch_run with
// the console's transcript kept in a file.
class LaunchRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drive.mkdir("LIVECAT");
    drive.write("LIVECAT/SPACE.IMG",
                image_record("[A] .. Star Traders", "[B] .. Orbit Miner") +
                    image_record("[ ] ..", "[ ] ..") +
                    image_record("[X] .. eXit Back to BBS", "[Z] .. Change Menus"));
    drive.write("LIVECAT/SPACE.HDR", column_title() + "\r\n");
    drive.write("NODE1/DOOR.SYS", door_sys("Dide Vevu"));
    drive.write("NODE2/SFDOORS.DAT", "7\r\nSam Spade\r\n");
    transcript_fd = ::open(drive.host("transcript.txt").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  }
  void TearDown() override { ::close(transcript_fd); }

  vk::Run& launch(const std::string& tail) {
    // A new Console and Run for each launch, both writing to the same descriptor, so the
    // transcript keeps every launch's lines and the previous Run is released only when the next
    // one replaces it.
    console = std::make_unique<Console>(ConsoleOutput::Transcript, transcript_fd);
    run = std::make_unique<vk::Run>(*console, clock, tail);
    run->config.sysop_name = "TOBIN KESTRELBY";
    run->config.sysop_alias = "Harbor Master";
    run->config.colour_codes = "2,1";
    run->config.livecat_dir = "C:\\LIVECAT";
    run->config.node_paths[1] = "C:\\NODE1";
    run->config.node_paths[2] = "C:\\NODE2";
    run->config.node_lines = 2;
    launch_run(*run);
    return *run;
  }
  std::string transcript() const { return drive.read("transcript.txt"); }
  std::string livecat(const std::string& name) const { return drive.read("LIVECAT/" + name); }
  std::vector<std::string> livecat_files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(drive.host("LIVECAT")))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  testing::ScratchDrive drive;
  FakeClock clock{{1993, 7, 4, 21, 15, 0}};
  int transcript_fd = -1;
  std::unique_ptr<Console> console;
  std::unique_ptr<vk::Run> run;
};

TEST_F(LaunchRunTest, FirstLaunchCreatesEveryFile) {
  launch("space a 1");
  EXPECT_EQ(transcript(),
            "READING Livecat Menu Files\n"
            "Verifying V/K Menu Storage File\n"
            "Comparing Storage File To Work File\n"
            "Getting User's Name on Node 1\n"
            "Updating User Storage for DIDE VEVU\n"
            "Updating Game Storage File\n"
            "Playing : Star Traders\n"
            "Making Menu for SPACE\n");
  // Only the launched entry "[A]" carries a description, the name fitted to 20 columns followed by
  // the fake clock's date and time; the other entries keep the blank description the verify stage
  // gave them.
  EXPECT_EQ(livecat("SPACE.STR"),
            "[A] .. Star Traders,DIDE VEVU             07/04  21:15\r\n[B] .. Orbit Miner,\r\n"
            "[X] .. eXit Back to BBS,\r\n[Z] .. Change Menus,\r\n");
  EXPECT_EQ(livecat("VK-USER.STR"), "07-04-1993\r\nDIDE VEVU,1\r\n");
  EXPECT_EQ(livecat("VK-MENU.STR"), "07-04-1993\r\nStar Traders,1\r\n");
  EXPECT_EQ(livecat("VELOTRAK.LOG"),
            LogRecord::of_launch("DIDE VEVU", "Star Traders", clock.now()).format());
  EXPECT_NE(livecat("SPACE.ASC").find("DIDE VEVU"), std::string::npos);
  EXPECT_NE(livecat("SPACE.ASC").find("\xD3"), std::string::npos);  // the footer line
  EXPECT_FALSE(livecat("SPACE.SCR").empty());
  EXPECT_EQ(livecat_files(), (std::vector<std::string>{
                                 "MENUWORK.TXT", "SPACE.ASC", "SPACE.HDR", "SPACE.IMG", "SPACE.SCR",
                                 "SPACE.STR", "VELOTRAK.LOG", "VK-MENU.STR", "VK-USER.STR"}));
}

TEST_F(LaunchRunTest, CountsKnownAndNewPlayers) {
  launch("SPACE A 1");
  // Two minutes between launches put [B] at 21:17 and the second [A] at 21:19; DIDE VEVU and Star
  // Traders reach a count of 2 while each new name is appended with a count of 1.
  clock.advance(120);
  launch("SPACE B 2");
  clock.advance(120);
  launch("SPACE A 1");
  EXPECT_EQ(livecat("VK-USER.STR"), "07-04-1993\r\nDIDE VEVU,2\r\nSAM SPADE,1\r\n");
  EXPECT_EQ(livecat("VK-MENU.STR"), "07-04-1993\r\nStar Traders,2\r\nOrbit Miner,1\r\n");
  EXPECT_EQ(livecat("SPACE.STR"),
            "[A] .. Star Traders,DIDE VEVU             07/04  21:19\r\n"
            "[B] .. Orbit Miner,SAM SPADE             07/04  21:17\r\n"
            "[X] .. eXit Back to BBS,\r\n[Z] .. Change Menus,\r\n");
  // Three launches append three log records, 240 bytes in all.
  EXPECT_EQ(livecat("VELOTRAK.LOG").size(), 240u);
}

TEST_F(LaunchRunTest, AChangedMenuIsReset) {
  launch("SPACE A 1");
  // The new image renames [B] and drops the blank row, so comparing stops at the [B] line and
  // every entry is rewritten with the reset description before the launch records [B].
  drive.write("LIVECAT/SPACE.IMG",
              image_record("[A] .. Star Traders", "[B] .. Orbit Miner II") +
                  image_record("[X] .. eXit Back to BBS", "[Z] .. Change Menus"));
  launch("SPACE B 2");
  EXPECT_EQ(livecat("SPACE.STR"),
            "[A] .. Star Traders,Game Menu Reset Please Play!\r\n"
            "[B] .. Orbit Miner II,SAM SPADE             07/04  21:15\r\n"
            "[X] .. eXit Back to BBS,Game Menu Reset Please Play!\r\n"
            "[Z] .. Change Menus,Game Menu Reset Please Play!\r\n");
  EXPECT_NE(livecat("SPACE.ASC").find("Game Menu Reset Please Play!"), std::string::npos);
}

TEST_F(LaunchRunTest, SpecialFormCountsAndLogsWithoutMenuFiles) {
  // The special form skips every menu stage and the menu rebuild, so no SPACE files appear, and
  // the door name is cleaned to upper case.
  launch("/special [Trade Wars] 2");
  EXPECT_EQ(transcript(),
            "Getting User's Name on Node 2\n"
            "Updating User Storage for SAM SPADE\n"
            "Updating Game Storage File for /SPECIAL Switch\n"
            "Playing : TRADE WARS\n");
  EXPECT_EQ(livecat("VK-USER.STR"), "07-04-1993\r\nSAM SPADE,1\r\n");
  EXPECT_EQ(livecat("VK-MENU.STR"), "07-04-1993\r\nTRADE WARS,1\r\n");
  EXPECT_EQ(livecat("VELOTRAK.LOG"),
            LogRecord::of_launch("SAM SPADE", "TRADE WARS", clock.now()).format());
  EXPECT_EQ(livecat_files(), (std::vector<std::string>{"SPACE.HDR", "SPACE.IMG", "VELOTRAK.LOG",
                                                       "VK-MENU.STR", "VK-USER.STR"}));
}

TEST_F(LaunchRunTest, ASpecialNameWithACommaKeepsOneRecord) {
  // The comma becomes a blank on both launches, so the second one finds the same "TRADE WARS"
  // record and counts it to 2 rather than adding a record.
  launch("/SPECIAL [TRADE,WARS] 2");
  const std::string first_record =
      LogRecord::of_launch("SAM SPADE", "TRADE WARS", clock.now()).format();
  clock.advance(60);
  launch("/SPECIAL [TRADE,WARS] 2");
  EXPECT_EQ(livecat("VK-MENU.STR"), "07-04-1993\r\nTRADE WARS,2\r\n");
  EXPECT_EQ(livecat("VELOTRAK.LOG"),
            first_record + LogRecord::of_launch("SAM SPADE", "TRADE WARS", clock.now()).format());
  // Searched rather than compared whole because the transcript holds both launches.
  EXPECT_NE(transcript().find("Playing : TRADE WARS\n"), std::string::npos);
}

TEST_F(LaunchRunTest, AMenuNamedOtherCountsItsDoorKey) {
  drive.write("LIVECAT/OTHER.IMG", image_record("[A] .. Chess", "[Z] .. Change Menus"));
  // OTHER passes the menu stages, so OTHER.STR is made with blank descriptions, but then takes the
  // special branch: the door key "[A]" is counted and logged as the door, no description is
  // recorded and no OTHER.ASC is built.
  launch("OTHER A 1");
  EXPECT_EQ(livecat("VK-MENU.STR"), "07-04-1993\r\n[A],1\r\n");
  EXPECT_EQ(livecat("VELOTRAK.LOG"),
            LogRecord::of_launch("DIDE VEVU", "[A]", clock.now()).format());
  EXPECT_EQ(livecat("OTHER.STR"), "[A] .. Chess,\r\n[Z] .. Change Menus,\r\n");
  EXPECT_FALSE(drive.exists("LIVECAT/OTHER.ASC"));
}

TEST_F(LaunchRunTest, TheSysopPlaysUnderTheAlias) {
  // The drop file's lower-case name is cleaned to the configured sysop name and is therefore
  // recorded under the alias.
  drive.write("NODE1/DOOR.SYS", door_sys("tobin kestrelby"));
  launch("/SPECIAL [X] 1");
  EXPECT_EQ(livecat("VK-USER.STR"), "07-04-1993\r\nHarbor Master,1\r\n");
}

TEST_F(LaunchRunTest, ANodeWithoutDropFileCountsNoOneAndTheRootIsNeverRead) {
  // A DOOR.SYS at the drive's root must never stand in for a node's own drop file.
  drive.write("DOOR.SYS", door_sys("Root Caller"));
  struct Case {
    const char* tail;
    std::string_view message;
  } cases[] = {
      {"/SPECIAL [X] 250", kCommandIncorrect},  // a node the configuration does not hold
      {"SPACE A 3", kCommandIncorrect},
  };
  // Nodes 250 and 3 fail node_problem before any drop file is looked for.
  for (const Case& c : cases) {
    EXPECT_THROW(launch(c.tail), Fault) << c.tail;
    EXPECT_EQ(run->pending_error, c.message) << c.tail;
  }
  // With node 2's only drop file removed, reading the caller's name fails, and since that stage
  // comes before the user count no storage file is created.
  std::filesystem::remove(drive.host("NODE2/SFDOORS.DAT"));
  EXPECT_THROW(launch("/SPECIAL [X] 2"), Fault);
  EXPECT_EQ(run->pending_error,
            "No drop file for node 2 in C:\\NODE2 (DOOR.SYS, SFDOORS.DAT, DOOR32.SYS or "
            "DORINFO2.DEF)");
  EXPECT_FALSE(drive.exists("LIVECAT/VK-USER.STR"));
  EXPECT_FALSE(drive.exists("LIVECAT/VK-MENU.STR"));
}

TEST_F(LaunchRunTest, AMisspeltMenuCreatesNothing) {
  // The image's existence is checked before read_menu_image, whose binary open would create an
  // empty image for the misspelt name.
  EXPECT_THROW(launch("SPAC A 1"), Fault);
  EXPECT_EQ(run->pending_error,
            "No menu image C:\\LIVECAT\\SPAC.img - check the menu name in the door batch file");
  EXPECT_EQ(livecat_files(), (std::vector<std::string>{"SPACE.HDR", "SPACE.IMG"}));
}

TEST_F(LaunchRunTest, WrongCommandLinesTouchNoFile) {
  struct Case {
    const char* tail;
    std::string_view message;
  } cases[] = {
      {"SPACE A", kCommandIncorrect},
      {"SPACE", kCommandIncorrect},
      {"SPACE A X", kCommandIncorrect},
      {"SPACE A 0", kCommandNodeZero},
      {"SPACE  A 3", kCommandIncorrect},
      {"SPACE A 3", kCommandIncorrect},  // the board has two nodes
      {"/SPECIAL [] 3", kCommandIncorrect},
      {"..\\LIVECAT\\SPACE A 1", kCommandIncorrect},
      {"C:\\SPACE A 1", kCommandIncorrect},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(launch(c.tail), Fault) << c.tail;
    EXPECT_EQ(run->pending_error, c.message) << c.tail;
    // Each command is refused before the first stage, so LIVECAT still holds only the two files
    // SetUp wrote.
    EXPECT_EQ(livecat_files(), (std::vector<std::string>{"SPACE.HDR", "SPACE.IMG"})) << c.tail;
  }
}

TEST_F(LaunchRunTest, AFailingStageIsTheOneLeftPending) {
  // A DOOR.SYS whose only line is a port holds no caller name; the status of the stage then
  // running becomes the pending error.
  drive.write("NODE1/DOOR.SYS", "COM1:\r\n");
  EXPECT_THROW(launch("SPACE A 1"), Fault);
  EXPECT_EQ(run->pending_error, "Getting User's Name on Node 1");
}

}  // namespace
}  // namespace vk
