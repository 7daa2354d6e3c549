// Whole-program runs of the dispatcher's own paths.
#include "tests/program.h"

#include <gtest/gtest.h>

#include "tests/scratch.h"

namespace vk::testing {
namespace {

// Started with no arguments from the drive root, the run must end as a usage error: exit code 2,
// the message on standard output and no VK-MENU.ERR written.
TEST(Program, EmptyTailPrintsTheMessageAndWritesNoLog) {
  ScratchDrive drive;
  ProgramRun r = run_vk({}, {drive.root(), {"VKMENU_DRIVE_C=" + drive.root()}, "", ""});
  EXPECT_EQ(r.exit_code, 2);  // a usage error
  EXPECT_NE(r.output.find("Must evoke program with Command Line! - See Docs!"), std::string::npos);
  EXPECT_FALSE(drive.exists("VK-MENU.ERR"));
}

TEST(Program, MissingConfigurationIsLoggedInTheDriveRootAndFailsTheSwitch) {
  ScratchDrive drive;
  drive.mkdir("WC30");
  // The fixed clock makes the logged date line predictable: 2026-07-04 21:15:07 is written as
  // 07-04-2026 21:15:07, after the error line, both ending in CRLF.
  ProgramRun r = run_vk(
      {"/A"}, {drive.host("WC30"), {"VKMENU_DRIVE_C=" + drive.root()}, "2026-07-04 21:15:07", ""});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(drive.read("VK-MENU.ERR"),
            "ERROR >>> VK-MENU.CFG file missing or data wrong in file - Start Program with "
            "VK-MENU /C to Cfg\r\n07-04-2026 21:15:07\r\n");
  EXPECT_NE(r.output.find("Command Line = /A"), std::string::npos);
}

TEST(Program, ConfigurationOutsideTheHomeDirectoryIsRefused) {
  ScratchDrive drive;
  // Lowercase /c is accepted as the switch; from the drive root, which holds no WILDCAT files, it
  // fails with 1 and leaves no error log.
  ProgramRun r = run_vk({"/c"}, {drive.root(), {"VKMENU_DRIVE_C=" + drive.root()}, "", ""});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.output.find("WILDCAT files Not Found!  You can try using /O Config Option."),
            std::string::npos);
  EXPECT_FALSE(drive.exists("VK-MENU.ERR"));
}

}  // namespace
}  // namespace vk::testing
