/*
 * Runs build_menu_files against a scratch drive that holds a LIVECAT directory. It compares both
 * display files byte for byte with pictures built from the same helpers the builder calls:
 * banner_line, column_title_line, menu_line, the footer lines and colouring_pass. The fixture
 * fixes the board name, sysop name and colour setting, so each expected picture depends only on
 * the files a test writes.
 */
#include "menu/menu_files.h"

#include <gtest/gtest.h>

#include "board/column_title.h"
#include "menu/colouring.h"
#include "menu/footer.h"
#include "menu/menu_line.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "run/text.h"
#include "tests/scratch.h"

namespace vk {
namespace {

// Every line gets a CR LF, the last one included, so n lines compare equal to a file that ends in
// a line break; an empty list gives an empty string.
std::string crlf_lines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

class MenuFiles : public ::testing::Test {
 protected:
  // The colour setting "2,1" has to match the one coloured() uses, or no .SCR expectation can
  // match.
  MenuFiles() : clock_(DateTime{}), run_(console_, clock_, "SPACE A 1") {
    drive_.mkdir("LIVECAT");
    run_.config.livecat_dir = "C:\\LIVECAT";
    run_.config.bbs_name = "DEMO BBS";
    run_.config.sysop_name = "JOHN DOE";
    run_.config.colour_codes = "2,1";
  }

  void write(const std::string& name, const std::vector<std::string>& lines) {
    drive_.write("LIVECAT/" + name, crlf_lines(lines));
  }
  std::string read(const std::string& name) { return drive_.read("LIVECAT/" + name); }

  // The coloured picture that goes with a plain picture.
  std::string coloured(const std::vector<std::string>& plain) {
    // The coloured file is the start-marker line followed by the colouring pass over the plain
    // picture, so a test needs only the plain lines to check both files.
    std::vector<std::string> lines = {std::string(kColourPictureStart)};
    for (const std::string& line :
         colouring_pass(plain, colours_from_setting("2,1", ColourOutput::Ansi)))
      lines.push_back(line);
    return crlf_lines(lines);
  }

  // A finished build leaves no temporary beside the display files; SPACE.AAA and SPACE.BBB are the
  // two names looked for.
  void expect_no_temporaries() {
    EXPECT_FALSE(drive_.exists("LIVECAT/SPACE.AAA"));
    EXPECT_FALSE(drive_.exists("LIVECAT/SPACE.BBB"));
  }

  vk::testing::ScratchDrive drive_;
  Console console_{ConsoleOutput::Silent};
  FakeClock clock_;
  vk::Run run_;
};

// The first line is the date, which never counts; counts come from the door lines after it.
const std::vector<std::string> kUsage = {"07-01-1993", "Chess,12", "Go,3"};
const std::string kPlayed = "DIDE VEVU" + std::string(11, ' ') + "  07/04  21:15";

TEST_F(MenuFiles, BuildsBothDisplayFiles) {
  // The change-menus entry at index 3 follows the exit entry, so it is dropped; Tetris after it
  // shows again as an ordinary menu line.
  const std::vector<std::string> storage = {
      "[A] .. Chess," + kPlayed, "[B] .. Go,",     "[X] .. eXit Back to BBS,",
      "[Z] .. Change Menus,",    "[C] .. Tetris,",
  };
  write("VK-MENU.STR", kUsage);
  write("SPACE.STR", storage);
  write("SPACE.hdr", {column_title_line("Space Games")});
  drive_.write("LIVECAT/SPACE.ASC", "old picture\r\n");

  build_menu_files(run_, "SPACE");

  // Five storage lines give three menu lines and one footer, under the banner and the header line.
  const std::vector<std::string> plain = {
      banner_line("DEMO BBS", "JOHN DOE"), column_title_line("Space Games"),
      menu_line(storage[0], kUsage).text,  menu_line(storage[1], kUsage).text,
      footer_line_without_exclusions(),    menu_line(storage[4], kUsage).text,
  };
  EXPECT_EQ(read("SPACE.ASC"), crlf_lines(plain));
  EXPECT_EQ(read("SPACE.SCR"), coloured(plain));
  expect_no_temporaries();
}

TEST_F(MenuFiles, MendsMenusTheEditorLeftIncomplete) {
  // No header file (blank description) and the exit entry as the last line.
  const std::vector<std::string> storage = {"[A] .. Chess,", "[X] .. eXit Back to BBS,"};
  write("VK-MENU.STR", kUsage);
  write("SPACE.STR", storage);
  // The exclusion file holds "bye", but the expected footer is built from "BYE".
  write("EXCLUDE.VKM", {"bye"});

  build_menu_files(run_, "SPACE");

  // There is no header file, so the picture gets a column-title line with an empty description;
  // the exit entry in last place still becomes the footer.
  const std::vector<std::string> plain = {
      banner_line("DEMO BBS", "JOHN DOE"),
      column_title_line(""),
      menu_line(storage[0], kUsage).text,
      footer_line({"BYE"}),
  };
  EXPECT_EQ(read("SPACE.ASC"), crlf_lines(plain));
  EXPECT_EQ(read("SPACE.SCR"), coloured(plain));
  expect_no_temporaries();
}

TEST_F(MenuFiles, MenuWithoutExitEntry) {
  const std::vector<std::string> storage = {"[A] .. Chess,", "[B] .. Go,"};
  write("VK-MENU.STR", kUsage);
  write("SPACE.STR", storage);
  write("SPACE.HDR", {column_title_line("Space")});

  build_menu_files(run_, "SPACE");

  const std::vector<std::string> plain = {
      banner_line("DEMO BBS", "JOHN DOE"),
      column_title_line("Space"),
      menu_line(storage[0], kUsage).text,
      menu_line(storage[1], kUsage).text,
  };
  EXPECT_EQ(read("SPACE.ASC"), crlf_lines(plain));
  EXPECT_EQ(read("SPACE.SCR"), coloured(plain));
  expect_no_temporaries();
}

TEST_F(MenuFiles, EveryUsageLineCounts) {
  // The X after each number means "Door 449X" contains only its own door name; for example, "Door
  // 49X" and "Door 9X" are not substrings of it.
  std::vector<std::string> usage = {"07-01-1993"};
  for (int i = 1; i <= 450; ++i)
    usage.push_back("Door " + std::to_string(i) + "X," + std::to_string(i));
  write("VK-MENU.STR", usage);
  write("SPACE.STR", {"[A] .. Door 449X,"});
  write("SPACE.hdr", {column_title_line("")});

  build_menu_files(run_, "SPACE");

  std::string asc = read("SPACE.ASC");
  // The third line starts after the first two CR LFs (banner and header); index 35 is column 36,
  // where the four-column count begins, so " 449" shows that the 449th door line is still
  // searched.
  size_t third = asc.find("\r\n", asc.find("\r\n") + 2) + 2;
  EXPECT_EQ(asc.substr(third + 35, 4), " 449");
}

TEST_F(MenuFiles, MissingOrLockedGameStorageKeepsTheOldPicture) {
  write("SPACE.STR", {"[A] .. Chess,"});
  write("SPACE.hdr", {column_title_line("")});
  drive_.write("LIVECAT/SPACE.ASC", "old picture\r\n");
  // The game storage file is opened before any replacement exists, so the throw leaves the old
  // SPACE.ASC untouched.
  EXPECT_THROW(build_menu_files(run_, "SPACE"), Fault);
  EXPECT_EQ(read("SPACE.ASC"), "old picture\r\n");

  write("VK-MENU.STR", kUsage);
  // This shared reader stays open across the call, so the builder's exclusive open fails with a
  // sharing violation.
  File reader = File::open("C:\\LIVECAT\\VK-MENU.STR", OpenMode::ReadShared);
  try {
    build_menu_files(run_, "SPACE");
    ADD_FAILURE() << "VK-MENU.STR was read while another reader held it";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.code(), kSharingViolation);
  }
  EXPECT_EQ(read("SPACE.ASC"), "old picture\r\n");
}

}  // namespace
}  // namespace vk
