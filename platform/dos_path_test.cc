/*
 * Tests how DOS names map to host names. It covers dos_form's capitals and 8.3 cuts,
 * split_dos_path's drive, root and components, and match_component's order of exact,
 * case-insensitive and 8.3 matches with ties broken by byte order. It then checks resolve_dos_path
 * and drive_has_disk on a ScratchDrive, expecting C: and the current directory to be that drive's
 * root.
 */
#include "platform/dos_path.h"

#include <gtest/gtest.h>

#include "platform/fault.h"
#include "tests/scratch.h"

namespace vk {
namespace {

TEST(DosForm, CapitalsAndEightThree) {
  struct Case {
    const char* name;
    const char* form;
  } cases[] = {{"MenuWork.txt", "MENUWORK.TXT"},
               {"garbage.txt", "GARBAGE.TXT"},
               {"averylongname.text", "AVERYLON.TEX"},
               {"VK-MENU.STR  ", "VK-MENU.STR"},
               {"noext", "NOEXT"},
               {"..", ".."}};
  // Trailing blanks go before the 8 and 3 cuts ("averylongname.text" gives "AVERYLON.TEX"), and
  // ".." comes back as it stands.
  for (const Case& c : cases) EXPECT_EQ(dos_form(c.name), c.form) << c.name;
}

TEST(SplitDosPath, DriveRootAndComponents) {
  // The lower-case drive letter comes back in capitals, and the blank after "LIVECAT" is dropped
  // from its component.
  DosPathParts p = split_dos_path("c:\\WC30\\LIVECAT \\X.STR");
  EXPECT_EQ(p.drive, 'C');
  EXPECT_TRUE(p.rooted);
  EXPECT_EQ(p.components, (std::vector<std::string>{"WC30", "LIVECAT", "X.STR"}));
  p = split_dos_path("/srv/bbs");
  EXPECT_EQ(p.drive, 0);
  EXPECT_TRUE(p.rooted);
  p = split_dos_path("VK-MENU.CFG");
  EXPECT_FALSE(p.rooted);
}

TEST(MatchComponent, ExactThenCaseThenShortForm) {
  std::vector<std::string> entries = {"MENUWORK.TXT", "MenuWork.txt", "menuwork.txt"};
  EXPECT_EQ(match_component("menuwork.txt", entries), "menuwork.txt");
  // Neither entry matches exactly, both match ignoring case, and "MenuWork.txt" sorts first
  // because 'M' is below 'm'.
  EXPECT_EQ(match_component("MENUWORK.txt", {"MenuWork.txt", "menuwork.txt"}), "MenuWork.txt");
  EXPECT_EQ(match_component("LongerName.text", {"LONGERNA.TEX"}), "LONGERNA.TEX");
  EXPECT_EQ(match_component("X.STR  ", {"x.str"}), "x.str");
  EXPECT_EQ(match_component("missing", entries), "");
  // A directory lists its entries in no particular order; of several that
  // match in one way, the first in byte order is taken.
  EXPECT_EQ(match_component("MENUWORK.TXT", {"menuwork.txt", "MenuWork.txt"}), "MenuWork.txt");
  // Both long names have the 8.3 form "LONGERNA.TEX", and 'L' sorts before 'l'; "LONGER" has the
  // form "LONGER" and is skipped.
  EXPECT_EQ(match_component("LONGERNA.TEX", {"longername.text2", "LongerName.texture", "LONGER"}),
            "LongerName.texture");
  // A case-insensitive match wins over an earlier-listed entry that only matches by 8.3 form.
  EXPECT_EQ(match_component("longerna.tex", {"longername.text", "LONGERNA.TEX"}), "LONGERNA.TEX");
}

TEST(ResolveDosPath, MapsDrivesCaseAndNewFiles) {
  testing::ScratchDrive drive;
  drive.write("wc30/livecat/space.img", "x");
  HostPath p = resolve_dos_path("C:\\WC30\\LIVECAT\\SPACE.IMG");
  EXPECT_TRUE(p.exists);
  EXPECT_EQ(p.host, drive.host("wc30/livecat/space.img"));

  p = resolve_dos_path("\\WC30\\LiveCat\\MenuWork.txt");
  EXPECT_FALSE(p.exists);
  // "LiveCat" finds "livecat" ignoring case, and the missing file takes its DOS form.
  EXPECT_EQ(p.host, drive.host("wc30/livecat/MENUWORK.TXT"));

  // Extra ".." components pop nothing at the drive root, so the walk restarts there.
  p = resolve_dos_path("wc30\\..\\..\\..\\wc30\\livecat\\space.img");  // ".." stays on the drive
  EXPECT_EQ(p.host, drive.host("wc30/livecat/space.img"));

  EXPECT_THROW(resolve_dos_path("C:\\NOWHERE\\X.STR"), Fault);

  // A Linux path of an existing host directory names that directory.
  p = resolve_dos_path(drive.root() + "/wc30/livecat/SPACE.IMG");
  EXPECT_TRUE(p.exists);
  EXPECT_EQ(p.host, drive.host("wc30/livecat/space.img"));
  EXPECT_THROW(resolve_dos_path("Q:\\X.STR"), Fault);  // no disk in drive Q:
}

TEST(ResolveDosPath, DrivesWithADiskAreCAndTheMappedOnes) {
  testing::ScratchDrive drive;
  ::unsetenv("VKMENU_DRIVE_Q");
  EXPECT_TRUE(drive_has_disk('C'));
  EXPECT_FALSE(drive_has_disk('q'));
  ::setenv("VKMENU_DRIVE_Q", drive.root().c_str(), 1);
  EXPECT_TRUE(drive_has_disk('q'));
  EXPECT_TRUE(drive_has_disk('Q'));
  ::unsetenv("VKMENU_DRIVE_Q");
  // A character that is not a letter names no drive.
  EXPECT_FALSE(drive_has_disk('1'));
}

}  // namespace
}  // namespace vk
