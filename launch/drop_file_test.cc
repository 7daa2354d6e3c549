#include "launch/drop_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/fault.h"
#include "tests/scratch.h"

namespace vk {
namespace {

// A DOOR.SYS of `count` lines ending in `end`, with the name on line 10 and
// the alias on line 36 (when the file is that long).
std::string door_sys(size_t count, const std::string& name, const std::string& alias,
                     const std::string& end = "\r\n") {
  std::string bytes;
  for (size_t n = 1; n <= count; ++n)
    bytes += (n == 10 ? name : n == 36 ? alias : "L" + std::to_string(n)) + end;
  return bytes;
}

// The real drop files written by other boards' hosts live beside the
// project, not in it: VKMENU_FIXTURES names their directory, else the
// shared fixtures next to the checkout.
std::string fixture_directory() {
  if (const char* dir = std::getenv("VKMENU_FIXTURES")) return dir;
  for (std::string dir : {std::string(VK_SOURCE_DIR "/../shared/fixtures/real-dropfiles"),
                          std::string("/work/shared/fixtures/real-dropfiles")})
    if (std::filesystem::is_directory(dir)) return dir;
  return "";
}

std::string fixture(const std::string& name) {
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
  if (fixture_directory().empty())
    GTEST_SKIP() << "the real drop files are not beside this checkout (set VKMENU_FIXTURES)";
  for (const Case& c : cases) {
    std::string bytes = fixture(c.file);
    ASSERT_FALSE(bytes.empty()) << c.file;
    EXPECT_EQ(drop_file_player_name(bytes, DropLayout::DoorSys, AliasNames::No), c.full_name)
        << c.file;
    EXPECT_EQ(drop_file_player_name(bytes, DropLayout::DoorSys, AliasNames::Yes), c.alias_name)
        << c.file;
  }
}

TEST(DropFile, CandidatesJoinNodePathAndName) {
  std::vector<DropCandidate> candidates = drop_file_candidates("C:\\NODE1");
  ASSERT_EQ(candidates.size(), 4u);
  EXPECT_EQ(candidates[0].path, "C:\\NODE1\\door.org");
  EXPECT_EQ(candidates[1].path, "C:\\NODE1\\SFDOORS.ORG");
  EXPECT_EQ(candidates[2].path, "C:\\NODE1\\door.sys");
  EXPECT_EQ(candidates[3].path, "C:\\NODE1\\SFDOORS.DAT");
  EXPECT_EQ(candidates[0].layout, DropLayout::DoorSys);
  EXPECT_EQ(candidates[1].layout, DropLayout::SfDoors);
  EXPECT_EQ(drop_file_candidates("")[2].path, "\\door.sys");
}

TEST(DropFile, NodeNumbersOutsideTheTableHaveNoNodePath) {
  Config config;
  config.node_paths[1] = "C:\\NODE1";
  config.node_paths[2] = "C:\\NODE2";
  config.node_paths[100] = "C:\\NODE100";
  struct Case {
    const char* node;
    const char* path;
  } cases[] = {
      {"1", "C:\\NODE1"},
      {"2", "C:\\NODE2"},
      {"1.5", "C:\\NODE2"},
      {"2.5", "C:\\NODE2"},
      {"0", ""},
      {"0.4", ""},
      {"-3", ""},
      {"250", ""},
      {"101", ""},
      {"100", "C:\\NODE100"},
      {"99999999999999999999999", ""},
      {"X", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(node_path_for(config, c.node), c.path) << c.node;
}

class DropFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    config.node_paths[1] = "C:\\NODE1";
    drive.mkdir("NODE1");
  }
  testing::ScratchDrive drive;
  Config config;
};

TEST_F(DropFileOnDisk, ReadsTheFirstCandidateThatExists) {
  EXPECT_EQ(read_player_name(config, "1"), "");
  drive.write("NODE1/SFDOORS.DAT", "1\r\nFourth Choice\r\n");
  EXPECT_EQ(read_player_name(config, "1"), "FOURTH CHOICE");
  drive.write("NODE1/DOOR.SYS", door_sys(52, "Third Choice", "Alias Three"));
  EXPECT_EQ(read_player_name(config, "1"), "THIRD CHOICE");
  drive.write("NODE1/SFDOORS.ORG", "1\r\nSecond Choice\r\n");
  EXPECT_EQ(read_player_name(config, "1"), "SECOND CHOICE");
  drive.write("NODE1/door.org", door_sys(52, "First Choice", "Alias One"));
  EXPECT_EQ(read_player_name(config, "1"), "FIRST CHOICE");
}

TEST_F(DropFileOnDisk, OnlyACapitalYSelectsAliasNames) {
  drive.write("NODE1/DOOR.SYS", door_sys(52, "Full Name", "Handle"));
  drive.write("NODE1/SFDOORS.DAT", "1\r\nNot Read\r\n");
  config.alias_flag = "y";
  EXPECT_EQ(read_player_name(config, "1"), "FULL NAME");
  config.alias_flag = "Y";
  EXPECT_EQ(read_player_name(config, "1"), "HANDLE");
}

TEST_F(DropFileOnDisk, NodeWithoutPathReadsTheDriveRoot) {
  drive.write("DOOR.SYS", door_sys(52, "Root Caller", ""));
  EXPECT_EQ(read_player_name(config, "7"), "ROOT CALLER");
  EXPECT_EQ(read_player_name(config, "250"), "ROOT CALLER");
  EXPECT_EQ(read_player_name(config, "-3"), "ROOT CALLER");
}

TEST_F(DropFileOnDisk, ShortFileIsAFault) {
  drive.write("NODE1/DOOR.SYS", "COM1:\r\n38400\r\n");
  EXPECT_THROW(read_player_name(config, "1"), Fault);
}

}  // namespace
}  // namespace vk
