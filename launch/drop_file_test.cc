/*
 * Tests the drop-file reader at two levels. Pure functions (line splitting, name cleaning, layout
 * by name, candidate order, name lines) are checked against bytes built by door_sys and against
 * real host files found through fixture_directory, which are skipped when absent. DropFileOnDisk
 * gives a Run two configured nodes on a scratch drive and drives read_player_name and
 * read_player_name_at through name_or_failure, which turns a Fault into the message the run
 * recorded.
 */
#include "launch/drop_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/fault.h"
#include "tests/scratch.h"

namespace vk {
namespace {

// A DOOR.SYS of `count` lines ending in `end`, with the name on line 10 and
// the alias on line 36 (when the file is that long).
std::string door_sys(size_t count, const std::string& name, const std::string& alias,
                     const std::string& end = "\r\n") {
  // Every line but 10 and 36 holds "L" and its number, so picking a neighbouring line shows up as
  // L9 or L11 in the result.
  std::string bytes;
  for (size_t n = 1; n <= count; ++n)
    bytes += (n == 10 ? name : n == 36 ? alias : "L" + std::to_string(n)) + end;
  return bytes;
}

// The real drop files written by other boards' hosts live beside the
// project, not in it: VKMENU_FIXTURES names their directory, else the
// shared fixtures next to the checkout.
std::string fixture_directory() {
  // The environment variable wins even when it names a missing directory; fixture then yields
  // empty bytes.
  if (const char* dir = std::getenv("VKMENU_FIXTURES")) return dir;
  for (std::string dir : {std::string(VK_SOURCE_DIR "/../shared/fixtures/real-dropfiles"),
                          std::string("/work/shared/fixtures/real-dropfiles")})
    if (std::filesystem::is_directory(dir)) return dir;
  // An empty result makes ReadsRealHostDoorSysFiles skip instead of fail.
  return "";
}

std::string fixture(const std::string& name) {
  // A missing file leaves the stream unopened and the result empty, which callers check with
  // ASSERT_FALSE.
  std::ifstream in(fixture_directory() + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(DropFile, SplitsLinesAtEveryKindOfEnd) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"A\r\nB\r\n", {"A", "B"}},
      {"A\nB\n", {"A", "B"}},
      {"A\rB\r", {"A", "B"}},
      {"A\r\nB\nC\rD", {"A", "B", "C", "D"}},
      {"A\r\n\r\nB  \r\n", {"A", "", "B  "}},
      {"A\n\rB", {"A", "", "B"}},
      {"A\r\nB\x1a\r\nC\r\n", {"A", "B"}},
      {"\x1a", {}},
      {"", {}},
  };
  // The Ctrl-Z case drops C even though it stands after a complete line end, and "\x1a" alone
  // gives no lines at all, like empty input.
  for (const Case& c : cases) EXPECT_EQ(text_lines(c.bytes), c.lines) << c.bytes;
}

TEST(DropFile, CleansThePlayerName) {
  struct Case {
    std::string raw;
    std::string name;
  } cases[] = {
      {"  dide Vevu  ", "DIDE VEVU"},
      {"Bj\x94rn", "BJ\x94RN"},  // code page 437 letters stay as they are
      {"EVIL\x1b[2J\x1b[31mNAME", "EVIL [2J [31MNAME"},
      {"\x07\tBELL\x7f", "BELL"},
      {"SMITH, JOHN", "SMITH  JOHN"},
      {",", ""},
  };
  // The escape byte becomes a blank, leaving the rest of the sequence as plain text that is
  // upper-cased ("[31m" becomes "[31M"); a lone comma cleans down to an empty name.
  for (const Case& c : cases) EXPECT_EQ(clean_player_name(c.raw), c.name) << c.raw;
}

TEST(DropFile, TakesTheNameLineOfEachLayout) {
  struct Case {
    std::string bytes;
    DropLayout layout;
    AliasNames alias;
    std::string name;
  } cases[] = {
      {door_sys(52, " Dide Vevu ", "Night Owl"), DropLayout::DoorSys, AliasNames::No, "DIDE VEVU"},
      {door_sys(52, "Dide Vevu", "Night Owl"), DropLayout::DoorSys, AliasNames::Yes, "NIGHT OWL"},
      {door_sys(52, "Dide Vevu", "    "), DropLayout::DoorSys, AliasNames::Yes, "DIDE VEVU"},
      {door_sys(52, "Dide Vevu", "\x1b"), DropLayout::DoorSys, AliasNames::Yes, "DIDE VEVU"},
      {door_sys(31, "Dide Vevu", ""), DropLayout::DoorSys, AliasNames::Yes, "DIDE VEVU"},
      {door_sys(10, "Dide Vevu", "", "\n"), DropLayout::DoorSys, AliasNames::No, "DIDE VEVU"},
      {"1\r\nsam spade\r\nsecret\r\n", DropLayout::SfDoors, AliasNames::Yes, "SAM SPADE"},
      {"1\nsam spade", DropLayout::SfDoors, AliasNames::No, "SAM SPADE"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(drop_file_player_name(c.bytes, c.layout, c.alias), c.name) << c.name;
}

TEST(DropFile, TooShortForTheNameIsAFault) {
  EXPECT_THROW(drop_file_player_name(door_sys(9, "X", ""), DropLayout::DoorSys, AliasNames::No),
               Fault);
  EXPECT_THROW(drop_file_player_name("1\r\n", DropLayout::SfDoors, AliasNames::No), Fault);
  EXPECT_THROW(drop_file_player_name("L1\x1a\r\nL2\r\n", DropLayout::SfDoors, AliasNames::No),
               Fault);
}

TEST(DropFile, ReadsRealHostDoorSysFiles) {
  struct Case {
    const char* file;
    const char* full_name;
    const char* alias_name;
  } cases[] = {
      {"doorsys-cycon-odyssey.sys", "CORPORAL CLEGG", "CORPORAL CLEGG"},
      // The short 31-line form has no alias line.
      {"doorsys-dankdomain.sys", "RYAN FANTUS", "RYAN FANTUS"},
      {"doorsys-demoscene-mystic.sys", "DEXTER CELLFISH", "DEXTER"},
      // Line 36 of this sample is a comment; it stands where the alias belongs.
      {"doorsys-edandd.sys", "JOHN STEPHENSON", ";       THAT OF COURSE IS NOT MY PASSWORD!)"},
      {"doorsys-roo.sys", "FRANK BOYD", "FRANK BOYD"},
      {"doorsys-space-ace.sys", "BEAN ZILLA", "SYSOP"},
  };
  // Skipping keeps the suite passing on machines without the shared fixtures.
  if (fixture_directory().empty())
    GTEST_SKIP() << "the real drop files are not beside this checkout (set VKMENU_FIXTURES)";
  for (const Case& c : cases) {
    std::string bytes = fixture(c.file);
    // An empty read means the fixture is missing, which would otherwise surface as a misleading
    // Fault.
    ASSERT_FALSE(bytes.empty()) << c.file;
    EXPECT_EQ(drop_file_player_name(bytes, DropLayout::DoorSys, AliasNames::No), c.full_name)
        << c.file;
    EXPECT_EQ(drop_file_player_name(bytes, DropLayout::DoorSys, AliasNames::Yes), c.alias_name)
        << c.file;
  }
}

TEST(DropFile, ReadsTodaysLayouts) {
  const std::string door32 = testing::drop_file_fixture("door32.sys");
  const std::string dorinfo = testing::drop_file_fixture("DORINFO1.DEF");
  ASSERT_FALSE(door32.empty());
  ASSERT_FALSE(dorinfo.empty());
  // DOOR32.SYS: the real name, or the handle when alias names are on.
  EXPECT_EQ(drop_file_player_name(door32, DropLayout::Door32, AliasNames::No), "MARION KEEL");
  EXPECT_EQ(drop_file_player_name(door32, DropLayout::Door32, AliasNames::Yes), "NIGHTJAR");
  // DORINFOn.DEF: first and last name.
  EXPECT_EQ(drop_file_player_name(dorinfo, DropLayout::DorInfo, AliasNames::Yes), "MARION KEEL");
  EXPECT_EQ(
      drop_file_player_name("A\nB\nC\nD\nE\nF\nCHER\n\n", DropLayout::DorInfo, AliasNames::No),
      "CHER");
  EXPECT_THROW(drop_file_player_name("1\n2\n3\n4\n5\n", DropLayout::Door32, AliasNames::No), Fault);
  EXPECT_THROW(drop_file_player_name("1\n2\n3\n4\n5\n6\n7\n", DropLayout::DorInfo, AliasNames::No),
               Fault);
}

TEST(DropFile, LayoutFromTheFileName) {
  struct Case {
    const char* name;
    std::optional<DropLayout> layout;
  } cases[] = {
      {"DOOR.SYS", DropLayout::DoorSys},      {"door.sys", DropLayout::DoorSys},
      {"DOOR.ORG", DropLayout::DoorSys},      {"sfdoors.dat", DropLayout::SfDoors},
      {"door32.sys", DropLayout::Door32},     {"DORINFO1.DEF", DropLayout::DorInfo},
      {"dorinfo12.def", DropLayout::DorInfo}, {"CHAIN.TXT", std::nullopt},
      {"door32.sys.bak", std::nullopt},       {"", std::nullopt},
  };
  // "dorinfo12.def" matches by prefix and suffix in any case; "door32.sys.bak" does not, since the
  // whole name is compared.
  for (const Case& c : cases) EXPECT_EQ(drop_layout_of(c.name), c.layout) << c.name;
}

TEST(DropFile, CandidatesInTheOrderTheyAreTried) {
  std::vector<std::string> paths;
  for (const DropCandidate& c : drop_file_candidates("C:\\NODE3", 3)) paths.push_back(c.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"C:\\NODE3\\door.org", "C:\\NODE3\\SFDOORS.ORG",
                                             "C:\\NODE3\\door.sys", "C:\\NODE3\\SFDOORS.DAT",
                                             "C:\\NODE3\\DOOR32.SYS", "C:\\NODE3\\DORINFO3.DEF",
                                             "C:\\NODE3\\DORINFO1.DEF"}));
  // Node 1's own file is DORINFO1.DEF; nodes past 9 have none of their own.
  EXPECT_EQ(drop_file_candidates("N", 1).size(), 6u);
  // Node 12's last candidate is the board-wide DORINFO1.DEF, after the five fixed names, with no
  // DORINFO12.DEF.
  EXPECT_EQ(drop_file_candidates("N", 12).back().path, "N\\DORINFO1.DEF");
  EXPECT_EQ(drop_file_candidates("N", 12).size(), 6u);
  // Index 3 is SFDOORS.DAT and index 4 is DOOR32.SYS; only the DOOR32 and DORINFO names are
  // matched by full name.
  EXPECT_FALSE(drop_file_candidates("N", 3)[3].full_name_only);
  EXPECT_TRUE(drop_file_candidates("N", 3)[4].full_name_only);
}

class DropFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only nodes 1 and 12 get paths; node 7 has none, which the path test relies on.
    run.config.node_paths[1] = "C:\\NODE1";
    run.config.node_paths[12] = "C:\\NODE12";
    run.config.node_lines = 12;
    drive.mkdir("NODE1");
    drive.mkdir("NODE12");
  }
  // The name read for the node, or the message the run failed with.
  std::string name_or_failure(long node) {
    try {
      return read_player_name(run, node);
    } catch (const Fault&) {
      // The text after "failed: " is run.pending_error as it stands when the Fault arrives.
      return "failed: " + run.pending_error;
    }
  }
  testing::ScratchDrive drive;
  Console console{ConsoleOutput::Silent};
  FakeClock clock{{1993, 7, 4, 21, 15, 0}};
  vk::Run run{console, clock, "SPACE A 1"};
};

TEST_F(DropFileOnDisk, ReadsTheFirstCandidateThatExists) {
  EXPECT_EQ(name_or_failure(1),
            "failed: No drop file for node 1 in C:\\NODE1 (DOOR.SYS, SFDOORS.DAT, DOOR32.SYS or "
            "DORINFO1.DEF)");
  // Files are written from the lowest-ranked candidate upward, so each write must take over from
  // the one before; the lower-case name on disk is still found under the candidate's spelling.
  drive.write("NODE1/dorinfo1.def", testing::drop_file_fixture("DORINFO1.DEF"));
  EXPECT_EQ(name_or_failure(1), "MARION KEEL");
  drive.write("NODE1/door32.sys", testing::drop_file_fixture("door32.sys"));
  // DOOR32.SYS now ranks above DORINFO1.DEF, but both fixtures name the same caller, so the
  // expected name does not change.
  EXPECT_EQ(name_or_failure(1), "MARION KEEL");
  drive.write("NODE1/SFDOORS.DAT", "1\r\nFourth Choice\r\n");
  EXPECT_EQ(name_or_failure(1), "FOURTH CHOICE");
  drive.write("NODE1/DOOR.SYS", door_sys(52, "Third Choice", "Alias Three"));
  // The candidate door.sys is found as DOOR.SYS, and it outranks SFDOORS.DAT.
  EXPECT_EQ(name_or_failure(1), "THIRD CHOICE");
  drive.write("NODE1/SFDOORS.ORG", "1\r\nSecond Choice\r\n");
  EXPECT_EQ(name_or_failure(1), "SECOND CHOICE");
  drive.write("NODE1/door.org", door_sys(52, "First Choice", "Alias One"));
  EXPECT_EQ(name_or_failure(1), "FIRST CHOICE");
}

TEST_F(DropFileOnDisk, ANodePastNineNeverReadsAnotherNodesDorinfoByItsShortName) {
  // DORINFO12.DEF shortens to DORINFO1.DEF, node 1's file: it is not taken
  // for it, and node 12 reads only the board-wide DORINFO1.DEF.
  drive.write("NODE12/DORINFO12.DEF", testing::drop_file_fixture("DORINFO1.DEF"));
  // Only the start of the message is compared: "failed: " and "No drop file for node " together
  // are 30 characters.
  EXPECT_EQ(name_or_failure(12).substr(0, 30), "failed: No drop file for node ");
  drive.write("NODE12/DORINFO1.DEF", "B\nTOBIN\nK\nCOM1\n0\n0\nSAM\nSPADE\n");
  EXPECT_EQ(name_or_failure(12), "SAM SPADE");
}

TEST_F(DropFileOnDisk, OnlyACapitalYSelectsAliasNames) {
  drive.write("NODE1/DOOR.SYS", door_sys(52, "Full Name", "Handle"));
  // SFDOORS.DAT comes after door.sys in the order, so its name must never appear.
  drive.write("NODE1/SFDOORS.DAT", "1\r\nNot Read\r\n");
  run.config.alias_flag = "y";
  EXPECT_EQ(name_or_failure(1), "FULL NAME");
  run.config.alias_flag = "Y";
  EXPECT_EQ(name_or_failure(1), "HANDLE");
}

TEST_F(DropFileOnDisk, ANodeWithoutPathOrWithABlankNameFailsNamingIt) {
  // The root of the drive is never searched in the node's place.
  drive.write("DOOR.SYS", door_sys(52, "Root Caller", ""));
  // Node 7 has no configured path, so the DOOR.SYS at the drive root must stay unread.
  EXPECT_EQ(name_or_failure(7), "failed: Node 7 has no path in VK-MENU.CFG - no drop file to read");
  drive.write("NODE1/DOOR.SYS", door_sys(52, "   ", ""));
  // The line of spaces cleans to empty, and the message uses the candidate's path, not the name
  // written on disk.
  EXPECT_EQ(name_or_failure(1), "failed: The drop file C:\\NODE1\\door.sys names no caller");
}

TEST_F(DropFileOnDisk, ShortFileIsAFault) {
  drive.write("NODE1/DOOR.SYS", "COM1:\r\n38400\r\n");
  EXPECT_THROW(read_player_name(run, 1), Fault);
}

TEST_F(DropFileOnDisk, ADropFileNamedByItsHostPath) {
  drive.write("door32.sys", testing::drop_file_fixture("door32.sys"));
  // drive.host turns a scratch-drive name into the host path that read_player_name_at expects.
  EXPECT_EQ(read_player_name_at(run, drive.host("door32.sys")), "MARION KEEL");
  drive.write("CHAIN.TXT", "whatever");
  try {
    read_player_name_at(run, drive.host("CHAIN.TXT"));
    ADD_FAILURE() << "a drop file of no known layout was read";
  } catch (const Fault&) {
    EXPECT_NE(run.pending_error.find("Cannot tell the layout of the drop file"), std::string::npos);
  }
  // DOOR.SYS is a known layout, so this Fault comes from reading a file that does not exist.
  EXPECT_THROW(read_player_name_at(run, drive.host("DOOR.SYS")), Fault);  // missing
}

}  // namespace
}  // namespace vk
