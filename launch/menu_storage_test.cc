/*
 * Exercises the menu-storage steps on a scratch drive: a menu image is written, then read,
 * verified and compared in that order, and launches are recorded into the storage file through
 * MenuStorageEdit. Each test checks the exact bytes of the work and storage files, so the expected
 * strings fix the storage layout of one "entry,description" line per entry with CRLF endings. The
 * fixture's fake clock stamps every launch 07/04 21:15 unless advanced. A PlaceFile passed on to
 * commit lets a test make the final replacement fail.
 */
#include "launch/menu_storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "board/storage_line.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "tests/scratch.h"

namespace vk {
namespace {

using Records = std::vector<std::pair<std::string, std::string>>;

// A LiveCat menu image: 44-byte left and 34-byte right entries.
std::string image(const Records& records) {
  // Each record becomes one 78-byte row: resize pads with blanks or cuts, so a left text longer
  // than 44 bytes loses its tail.
  std::string bytes;
  for (const auto& [left, right] : records) {
    std::string l = left, r = right;
    l.resize(44, ' ');
    r.resize(34, ' ');
    bytes += l + r;
  }
  return bytes;
}

// The expected work and storage files list only the A, B and Z entries; neither the blank "[ ] .."
// slots nor "[Y] .. More" appear in them.
const Records kChessMenu = {
    {"[A] .. Chess", "[B] .. Go"}, {"[ ] ..", "[ ] .."}, {"[Z] .. Change Menus", "[Y] .. More"}};

class MenuStorageOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    drive.mkdir("LIVECAT");
    // The run resolves this DOS-style path to the scratch drive's LIVECAT directory, where the
    // tests read the files back.
    run.config.livecat_dir = "C:\\LIVECAT";
  }
  // Writes the image and runs the three steps in the order the tests rely on; called again with
  // the same records it leaves the storage as it was, as the second half of
  // RecordsTheLaunchInTheChosenLine shows.
  void prepare(const Records& records) {
    drive.write("LIVECAT/CHESS.IMG", image(records));
    read_menu_image(run, "CHESS");
    verify_menu_storage(run, "CHESS");
    compare_menu_storage(run, "CHESS");
  }
  std::string storage() const { return drive.read("LIVECAT/CHESS.STR"); }
  // Records a launch of the key in CHESS.STR; returns the entries recorded.
  std::vector<std::string> record(std::string_view menu, std::string_view key,
                                  std::string_view player, PlaceFile place = move_file) {
    // The description is built from the player and the fake clock's current time; nothing reaches
    // the disk until commit.
    MenuStorageEdit edit(run, menu, key, launch_description(player, clock.now()));
    edit.commit(place);
    return edit.recorded();
  }

  testing::ScratchDrive drive;
  Console console{ConsoleOutput::Silent};
  // Gives the 07/04 21:15 stamp in storage lines and the 07-04-1993 date line that count_door
  // writes.
  FakeClock clock{{1993, 7, 4, 21, 15, 0}};
  vk::Run run{console, clock, "CHESS A 1"};
};

TEST_F(MenuStorageOnDisk, FirstLaunchCreatesWorkAndStorageFiles) {
  prepare(kChessMenu);
  EXPECT_EQ(drive.read("LIVECAT/MENUWORK.TXT"),
            "[A] .. Chess\r\n[B] .. Go\r\n[Z] .. Change Menus\r\n");
  // A new storage file holds each entry followed by a comma and an empty description.
  EXPECT_EQ(storage(), "[A] .. Chess,\r\n[B] .. Go,\r\n[Z] .. Change Menus,\r\n");
}

TEST_F(MenuStorageOnDisk, RecordsTheLaunchInTheChosenLine) {
  prepare(kChessMenu);
  EXPECT_EQ(record("CHESS", "[A]", "DIDE VEVU"), std::vector<std::string>{"[A] .. Chess"});
  EXPECT_EQ(storage(),
            "[A] .. Chess,DIDE VEVU             07/04  21:15\r\n[B] .. Go,\r\n"
            "[Z] .. Change Menus,\r\n");
  // Recording touches the menu storage alone.
  EXPECT_FALSE(drive.exists("LIVECAT/VK-MENU.STR"));
  EXPECT_FALSE(drive.exists("LIVECAT/VELOTRAK.LOG"));
  EXPECT_FALSE(drive.exists("LIVECAT/CHESS.TTT"));

  // Unchanged menu: nothing is reset, only the chosen line changes.
  clock.advance(60);
  prepare(kChessMenu);
  // The name takes 20 columns plus two blanks, so this long name keeps only "A PLAYER WITH A VERY"
  // before the date; advance(60) moved the stamp from 21:15 to 21:16.
  record("CHESS", "[B]", "A PLAYER WITH A VERY LONG NAME");
  EXPECT_EQ(storage(),
            "[A] .. Chess,DIDE VEVU             07/04  21:15\r\n"
            "[B] .. Go,A PLAYER WITH A VERY  07/04  21:16\r\n[Z] .. Change Menus,\r\n");
}

TEST_F(MenuStorageOnDisk, EveryLineOfTheKeyIsRecorded) {
  // No image is prepared here: recording works on whatever storage file exists, and the indented
  // third line does not begin with the key.
  drive.write("LIVECAT/CHESS.STR", "[A] .. Chess,\r\n[B] .. Go,\r\n  [A] .. Chess Pro ,x,y\r\n");
  EXPECT_EQ(record("CHESS", "[A]", "DIDE VEVU"),
            (std::vector<std::string>{"[A] .. Chess"}));  // a line with leading blanks is no match
  drive.write("LIVECAT/CHESS.STR", "[A] .. Chess,\r\n[A] .. Chess Pro ,x,y\r\n");
  // Every line beginning with the key is recorded; recorded() gives the text before the first
  // comma, trailing blank kept, and everything after that comma (",x,y") is replaced by the
  // description.
  EXPECT_EQ(record("CHESS", "[A]", "DIDE VEVU"),
            (std::vector<std::string>{"[A] .. Chess", "[A] .. Chess Pro "}));
  EXPECT_EQ(storage(),
            "[A] .. Chess,DIDE VEVU             07/04  21:15\r\n"
            "[A] .. Chess Pro ,DIDE VEVU             07/04  21:15\r\n");
}

TEST_F(MenuStorageOnDisk, AnEditNeverCommittedLeavesTheFile) {
  prepare(kChessMenu);
  const std::string before = storage();
  {
    // The edit already knows which line it would record, yet its destruction without commit leaves
    // the storage untouched.
    MenuStorageEdit edit(run, "CHESS", "[A]", "DIDE VEVU");
    EXPECT_EQ(edit.recorded().size(), 1u);
  }
  EXPECT_EQ(storage(), before);
  // Listing the directory shows that the uncommitted edit left no work file behind.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(drive.host("LIVECAT")))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"CHESS.IMG", "CHESS.STR", "MENUWORK.TXT"}));
}

TEST_F(MenuStorageOnDisk, AChangedMenuResetsEveryLine) {
  prepare(kChessMenu);
  Records pro = kChessMenu;
  pro[0].second = "[B] .. Go Pro";
  // Changing a single entry resets every line, discarding descriptions already recorded on the
  // unchanged ones.
  prepare(pro);
  EXPECT_EQ(
      storage(),
      "[A] .. Chess,Game Menu Reset Please Play!\r\n[B] .. Go Pro,Game Menu Reset Please Play!\r\n"
      "[Z] .. Change Menus,Game Menu Reset Please Play!\r\n");
  record("CHESS", "[B]", "DIDE VEVU");
  EXPECT_EQ(storage(),
            "[A] .. Chess,Game Menu Reset Please Play!\r\n[B] .. Go Pro,DIDE VEVU             "
            "07/04  21:15\r\n[Z] .. Change Menus,Game Menu Reset Please Play!\r\n");

  // Back from Go Pro to Go: the old line still contains the new entry.
  std::string before = storage();
  // The stored line keeps the text "[B] .. Go Pro"; the storage is not rewritten to the image's
  // shorter entry.
  prepare(kChessMenu);
  EXPECT_EQ(storage(), before);
}

TEST_F(MenuStorageOnDisk, AMenuThatGainedEntriesIsReset) {
  prepare({{"[A] .. Chess", "[Z] .. Change Menus"}});
  // The right entry of the second row is blank, so this image adds only "[B] .. Go".
  prepare({{"[A] .. Chess", "[B] .. Go"}, {"[Z] .. Change Menus", ""}});
  EXPECT_EQ(
      storage(),
      "[A] .. Chess,Game Menu Reset Please Play!\r\n[B] .. Go,Game Menu Reset Please Play!\r\n"
      "[Z] .. Change Menus,Game Menu Reset Please Play!\r\n");
  // One that lost entries at its end is not.
  std::string before = storage();
  // Dropping Z from the end leaves its storage line in place.
  prepare({{"[A] .. Chess", "[B] .. Go"}});
  EXPECT_EQ(storage(), before);
}

TEST_F(MenuStorageOnDisk, ADoorKeyNotOnTheMenuCountsNothing) {
  prepare(kChessMenu);
  std::string before = storage();
  // An unknown key records nothing and the file is not rewritten.
  EXPECT_TRUE(record("CHESS", "[Q]", "DIDE VEVU").empty());
  EXPECT_EQ(storage(), before);
}

TEST_F(MenuStorageOnDisk, AMissingImageGivesAnEmptyMenu) {
  // A missing image is created empty, and each later step then produces an empty file rather than
  // faulting.
  read_menu_image(run, "NOSUCH");
  verify_menu_storage(run, "NOSUCH");
  compare_menu_storage(run, "NOSUCH");
  EXPECT_EQ(drive.read("LIVECAT/NOSUCH.IMG"), "");
  EXPECT_EQ(drive.read("LIVECAT/MENUWORK.TXT"), "");
  EXPECT_EQ(drive.read("LIVECAT/NOSUCH.STR"), "");
  EXPECT_TRUE(record("NOSUCH", "[A]", "DIDE VEVU").empty());
  EXPECT_EQ(drive.read("LIVECAT/NOSUCH.STR"), "");
}

int storage_replace_fails(std::string_view source, std::string_view destination) {
  // Only a destination ending in this name fails, with a sharing-violation code; any other
  // placement is a plain copy.
  if (destination.ends_with("CHESS.str")) return kSharingViolation;
  return copy_file(source, destination);
}

TEST_F(MenuStorageOnDisk, AFailedReplacementKeepsTheStorageFile) {
  prepare(kChessMenu);
  std::string before = storage();
  try {
    // commit turns the returned code into a Fault carrying the same code, and the old storage
    // stays in place.
    record("CHESS", "[A]", "DIDE VEVU", storage_replace_fails);
    ADD_FAILURE() << "a failed replacement must fault";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.code(), kSharingViolation);
  }
  EXPECT_EQ(storage(), before);
}

TEST_F(MenuStorageOnDisk, CountDoorShowsAndCountsItsName) {
  count_door(run, "TRADE WARS");
  // count_door shows the door's name on console row 19 and counts it in VK-MENU.STR, which it
  // begins with the date line.
  EXPECT_NE(console.row_text(19).find("Playing : TRADE WARS "), std::string::npos);
  EXPECT_EQ(drive.read("LIVECAT/VK-MENU.STR"), "07-04-1993\r\nTRADE WARS,1\r\n");
  // A 49-character name is refused with a Fault.
  EXPECT_THROW(count_door(run, std::string(49, 'X')), Fault);
}

}  // namespace
}  // namespace vk
