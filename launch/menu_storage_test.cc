#include "launch/menu_storage.h"

#include <gtest/gtest.h>

#include "platform/fault.h"
#include "platform/files.h"
#include "tests/scratch.h"

namespace vk {
namespace {

using Records = std::vector<std::pair<std::string, std::string>>;

// A LiveCat menu image: 44-byte left and 34-byte right entries.
std::string image(const Records& records) {
  std::string bytes;
  for (const auto& [left, right] : records) {
    std::string l = left, r = right;
    l.resize(44, ' ');
    r.resize(34, ' ');
    bytes += l + r;
  }
  return bytes;
}

const Records kChessMenu = {
    {"[A] .. Chess", "[B] .. Go"}, {"[ ] ..", "[ ] .."}, {"[Z] .. Change Menus", "[Y] .. More"}};

TEST(MenuStorage, ImageEntriesInOrder) {
  struct Case {
    std::string bytes;
    std::vector<std::string> entries;
  } cases[] = {
      {image(kChessMenu), {"[A] .. Chess", "[B] .. Go", "[Z] .. Change Menus"}},
      {image({{"  [A] .. Chess  ", ""},
              {"[X] .. eXit Back to BBS", "[Z] .. Change Menus"},
              {"[Q] .. Never", ""}}),
       {"[A] .. Chess", "", "[X] .. eXit Back to BBS", "[Z] .. Change Menus"}},
      {image({{"[A] .. Chess", "[Z] in the right"}, {"[B] .. Later", ""}}),
       {"[A] .. Chess", "[Z] in the right"}},
      {image({{" [ ] .. not empty", "[ ]..x"}}), {"[ ] .. not empty", "[ ]..x"}},
      {"", {}},
      // A last record cut short: only the bytes present are entries.
      {image({{"[A] .. Chess", "[B] .. Go"}}) + "[C] .. Cut",
       {"[A] .. Chess", "[B] .. Go", "[C] .. Cut"}},
      {image({{"[A] .. Chess", ""}}).substr(0, 50), {"[A] .. Chess", "[B"}},
  };
  cases[6].bytes.replace(44, 2, "[B");
  for (const Case& c : cases) EXPECT_EQ(menu_entries(c.bytes), c.entries) << c.bytes;
}

TEST(MenuStorage, StorageLineFormats) {
  EXPECT_EQ(fresh_storage_line("[A] .. Chess"), "[A] .. Chess,");
  EXPECT_EQ(reset_storage_line("[A] .. Chess"), "[A] .. Chess,Game Menu Reset Please Play!");
  EXPECT_EQ(launch_description("DIDE VEVU", {1993, 7, 4, 21, 15, 9}),
            "DIDE VEVU             07/04  21:15");
  EXPECT_EQ(launch_description("ABCDEFGHIJKLMNOPQRSTUVWXYZ", {2001, 12, 31, 0, 5, 0}),
            "ABCDEFGHIJKLMNOPQRST  12/31  00:05");
}

TEST(MenuStorage, StorageLineMatchesWorkLine) {
  struct Case {
    const char* storage;
    const char* work;
    bool matches;
  } cases[] = {
      {"[B] .. Go,", "[B] .. Go", true},
      {"[B] .. Go Pro,DIDE VEVU", "[B] .. Go", true},
      {"[B] .. Go,", "[B] .. Go Pro", false},
      {"[A] .. Chess,", "", true},
      {"", "", false},
      {"", "[A] .. Chess", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(storage_line_matches(c.storage, c.work), c.matches) << c.storage << "|" << c.work;
}

TEST(MenuStorage, EntryAndDoorOfAStorageLine) {
  EXPECT_EQ(storage_entry("[A] .. Chess,DIDE VEVU  07/04  21:15"), "[A] .. Chess,");
  EXPECT_EQ(storage_entry("  [A] .. Chess ,x,y"), "[A] .. Chess ,");
  EXPECT_EQ(storage_entry("[A] .. No comma "), "[A] .. No comma,");
  EXPECT_EQ(door_text("[A] .. Chess,"), "Chess,");
  EXPECT_EQ(door_text("[A] .. TRADE WARS,"), "TRADE WARS,");
  EXPECT_EQ(door_text("[A] .. [A],"), "[A],");
  EXPECT_THROW(door_text("[A] ..,"), Fault);
  EXPECT_THROW(door_text("[A],"), Fault);
}

class MenuStorageOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    drive.mkdir("LIVECAT");
    run.config.livecat_dir = "C:\\LIVECAT";
  }
  void prepare(const Records& records) {
    drive.write("LIVECAT/CHESS.IMG", image(records));
    read_menu_image(run, "CHESS");
    verify_menu_storage(run, "CHESS");
    compare_menu_storage(run, "CHESS");
  }
  std::string storage() const { return drive.read("LIVECAT/CHESS.STR"); }

  testing::ScratchDrive drive;
  Console console{ConsoleOutput::Silent};
  FakeClock clock{{1993, 7, 4, 21, 15, 0}};
  vk::Run run{console, clock, "CHESS A 1"};
};

TEST_F(MenuStorageOnDisk, FirstLaunchCreatesWorkAndStorageFiles) {
  prepare(kChessMenu);
  EXPECT_EQ(drive.read("LIVECAT/MENUWORK.TXT"),
            "[A] .. Chess\r\n[B] .. Go\r\n[Z] .. Change Menus\r\n");
  EXPECT_EQ(storage(), "[A] .. Chess,\r\n[B] .. Go,\r\n[Z] .. Change Menus,\r\n");
}

TEST_F(MenuStorageOnDisk, RecordsTheLaunchInTheChosenLine) {
  prepare(kChessMenu);
  std::string player = "DIDE VEVU";
  record_launch(run, "CHESS", "[A]", player);
  EXPECT_EQ(player, "DIDE VEVU           ");
  EXPECT_EQ(storage(),
            "[A] .. Chess,DIDE VEVU             07/04  21:15\r\n[B] .. Go,\r\n"
            "[Z] .. Change Menus,\r\n");
  EXPECT_EQ(drive.read("LIVECAT/VK-MENU.STR"), "07-04-1993\r\nChess,1\r\n");
  EXPECT_EQ(drive.read("LIVECAT/VELOTRAK.LOG").size(), 80u);
  EXPECT_FALSE(drive.exists("LIVECAT/CHESS.TTT"));
  EXPECT_NE(console.row_text(19).find("Playing : Chess"), std::string::npos);

  // Unchanged menu: nothing is reset, only the chosen line changes.
  clock.advance(60);
  prepare(kChessMenu);
  player = "A PLAYER WITH A VERY LONG NAME";
  record_launch(run, "CHESS", "[B]", player);
  EXPECT_EQ(storage(),
            "[A] .. Chess,DIDE VEVU             07/04  21:15\r\n"
            "[B] .. Go,A PLAYER WITH A VERY  07/04  21:16\r\n[Z] .. Change Menus,\r\n");
  EXPECT_EQ(drive.read("LIVECAT/VK-MENU.STR"), "07-04-1993\r\nChess,1\r\nGo,1\r\n");
}

TEST_F(MenuStorageOnDisk, AChangedMenuResetsEveryLine) {
  prepare(kChessMenu);
  Records pro = kChessMenu;
  pro[0].second = "[B] .. Go Pro";
  prepare(pro);
  EXPECT_EQ(
      storage(),
      "[A] .. Chess,Game Menu Reset Please Play!\r\n[B] .. Go Pro,Game Menu Reset Please Play!\r\n"
      "[Z] .. Change Menus,Game Menu Reset Please Play!\r\n");
  std::string player = "DIDE VEVU";
  record_launch(run, "CHESS", "[B]", player);
  EXPECT_EQ(storage(),
            "[A] .. Chess,Game Menu Reset Please Play!\r\n[B] .. Go Pro,DIDE VEVU             "
            "07/04  21:15\r\n[Z] .. Change Menus,Game Menu Reset Please Play!\r\n");

  // Back from Go Pro to Go: the old line still contains the new entry.
  std::string before = storage();
  prepare(kChessMenu);
  EXPECT_EQ(storage(), before);
}

TEST_F(MenuStorageOnDisk, AMenuThatGainedEntriesIsReset) {
  prepare({{"[A] .. Chess", "[Z] .. Change Menus"}});
  prepare({{"[A] .. Chess", "[B] .. Go"}, {"[Z] .. Change Menus", ""}});
  EXPECT_EQ(
      storage(),
      "[A] .. Chess,Game Menu Reset Please Play!\r\n[B] .. Go,Game Menu Reset Please Play!\r\n"
      "[Z] .. Change Menus,Game Menu Reset Please Play!\r\n");
  // One that lost entries at its end is not.
  std::string before = storage();
  prepare({{"[A] .. Chess", "[B] .. Go"}});
  EXPECT_EQ(storage(), before);
}

TEST_F(MenuStorageOnDisk, ADoorKeyNotOnTheMenuCountsNothing) {
  prepare(kChessMenu);
  std::string before = storage();
  std::string player = "DIDE VEVU";
  record_launch(run, "CHESS", "[Q]", player);
  EXPECT_EQ(storage(), before);
  EXPECT_FALSE(drive.exists("LIVECAT/VK-MENU.STR"));
  EXPECT_FALSE(drive.exists("LIVECAT/VELOTRAK.LOG"));
}

TEST_F(MenuStorageOnDisk, AMissingImageGivesAnEmptyMenu) {
  read_menu_image(run, "NOSUCH");
  verify_menu_storage(run, "NOSUCH");
  compare_menu_storage(run, "NOSUCH");
  EXPECT_EQ(drive.read("LIVECAT/NOSUCH.IMG"), "");
  EXPECT_EQ(drive.read("LIVECAT/MENUWORK.TXT"), "");
  EXPECT_EQ(drive.read("LIVECAT/NOSUCH.STR"), "");
  std::string player = "DIDE VEVU";
  record_launch(run, "NOSUCH", "[A]", player);
  EXPECT_EQ(drive.read("LIVECAT/NOSUCH.STR"), "");
  EXPECT_FALSE(drive.exists("LIVECAT/VK-MENU.STR"));
}

int storage_replace_fails(std::string_view source, std::string_view destination) {
  if (destination.ends_with("CHESS.str")) return kSharingViolation;
  return copy_file(source, destination);
}

TEST_F(MenuStorageOnDisk, AFailedReplacementKeepsTheStorageFile) {
  prepare(kChessMenu);
  std::string before = storage();
  std::string player = "DIDE VEVU";
  try {
    record_launch(run, "CHESS", "[A]", player, storage_replace_fails);
    ADD_FAILURE() << "a failed replacement must fault";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.code(), kSharingViolation);
  }
  EXPECT_EQ(storage(), before);
}

TEST_F(MenuStorageOnDisk, SpecialDoorShowsAndCountsItsName) {
  count_door(run, "[A] .. TRADE WARS,");
  EXPECT_NE(console.row_text(19).find("Playing : TRADE WARS"), std::string::npos);
  EXPECT_EQ(drive.read("LIVECAT/VK-MENU.STR"), "07-04-1993\r\nTRADE WARS,1\r\n");
  EXPECT_THROW(count_door(run, "[A] .. " + std::string(49, 'X') + ","), Fault);
}

}  // namespace
}  // namespace vk
