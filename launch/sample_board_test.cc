// Door launches through the program itself on a scratch copy of the sample
// board in examples/board.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/scratch.h"

namespace vk {
namespace {

class SampleBoard : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test works on its own copy of the sample board, so launches never change the files
    // under examples/board.
    std::filesystem::copy(VK_SOURCE_DIR "/examples/board", drive.root(),
                          std::filesystem::copy_options::recursive);
  }
  // Runs vk-menu from the board's root with drive C: on the board.
  void launch(const std::string& tail) {
    std::string command = std::string(VK_BINARY) + " " + tail + " > run.txt 2>&1";
    // A launch exits with 0 even when it fails, so the error-file check that follows is what shows
    // a failed run; run.txt holds the program's output for the failure message.
    ASSERT_EQ(std::system(command.c_str()), 0) << drive.read("run.txt");
    ASSERT_FALSE(drive.exists("LIVECAT/VK-MENU.ERR"))
        << tail << ": " << drive.read("LIVECAT/VK-MENU.ERR");
  }
  std::string livecat(const std::string& name) const { return drive.read("LIVECAT/" + name); }

  testing::ScratchDrive drive;
};

TEST_F(SampleBoard, LaunchesRebuildTheMenus) {
  launch("SPACE A 1");
  // After one launch both of these menu files show the player, and the work files are gone.
  EXPECT_NE(livecat("SPACE.ASC").find("MARLOW FINCH"), std::string::npos);
  EXPECT_NE(livecat("SPACE.SCR").find("MARLOW FINCH"), std::string::npos);
  EXPECT_FALSE(drive.exists("LIVECAT/XXX.XXX"));
  EXPECT_FALSE(drive.exists("LIVECAT/MENUWORK.TXT"));

  launch("fantasy b 2");
  EXPECT_NE(livecat("FANTASY.ASC").find("WREN ALDOUS"), std::string::npos);
  launch("/SPECIAL [Trade Wars] 2");
  std::string user = livecat("VK-USER.STR");
  // The date line is cut off, leaving only the per-player counts.
  EXPECT_EQ(user.substr(user.find("\r\n") + 2), "MARLOW FINCH,1\r\nWREN ALDOUS,2\r\n");
  std::string game = livecat("VK-MENU.STR");
  EXPECT_EQ(game.substr(game.find("\r\n") + 2),
            "Star Traders,1\r\nGoblin Market,1\r\nTRADE WARS,1\r\n");
  EXPECT_EQ(livecat("VELOTRAK.LOG").size(), 240u);

  // From the sixth launch on, the hello files show the newest four.
  EXPECT_FALSE(drive.exists("DISP/HELLO1.BBS"));
  // These three launches bring the total to six.
  for (const char* tail : {"SPACE B 1", "SPACE C 2", "FANTASY A 1"}) launch(tail);
  for (const char* hello : {"DISP/HELLO1.BBS", "DISP/HELLO1.ASC", "DISP/HELLO2.BBS"})
    EXPECT_NE(drive.read(hello).find("Dragon Quest"), std::string::npos) << hello;
}

TEST_F(SampleBoard, ACommandLineNamingAnotherDirectoryIsRefused) {
  // Each backslash is doubled twice, once for C++ and once for the shell, so the program receives
  // ..\NODE1\DOOR.
  std::string command = std::string(VK_BINARY) + " ..\\\\NODE1\\\\DOOR A 1 > run.txt 2>&1";
  // A refused command line still exits with 0; the refusal goes to VK-MENU.ERR and no menu files
  // appear in NODE1.
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_NE(livecat("VK-MENU.ERR").find("ERROR >>> Command Line Incorrect!  Exiting..."),
            std::string::npos);
  EXPECT_FALSE(drive.exists("NODE1/DOOR.IMG"));
  EXPECT_FALSE(drive.exists("NODE1/DOOR.STR"));
}

}  // namespace
}  // namespace vk
