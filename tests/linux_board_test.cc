// The program on a board as Linux hosts run them today: more than nine
// nodes, the drop files and door command lines of today's hosts, quiet
// launches whose standard output is the caller's connection, and exit
// statuses that cron jobs and scripts can read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/program_stderr.h"
#include "tests/scratch.h"
#include "tests/stress/board.h"

namespace vk::testing {
namespace {

// Sped up, so the timed waits of the bulletin runs pass quickly.
constexpr const char* kClock = "@2026-07-04 21:15:07 x50";

class LinuxBoard : public ::testing::Test {
 protected:
  void SetUp() override { stress::make_board(drive.root(), 20); }

  CapturedRun run(const std::vector<std::string>& args) {
    CapturedRun r = run_vk_captured(
        args, {{drive.root(), {"VKMENU_DRIVE_C=" + drive.root()}, kClock, ""}, {}, 60});
    EXPECT_FALSE(r.timed_out) << r.summary();
    EXPECT_FALSE(r.sanitizer_report()) << r.summary();
    return r;
  }
  std::string file(const std::string& relative) const {
    return drive.exists(relative) ? drive.read(relative) : "";
  }
  // The count of `key` in a totals file, 0 when it has no record.
  long count(const std::string& totals, const std::string& key) const {
    std::string text = file("LIVECAT/" + totals);
    size_t at = text.find("\r\n" + key + ",");
    return at == std::string::npos ? 0 : std::atol(text.c_str() + at + 3 + key.size());
  }
  std::string errors() const { return file("LIVECAT/VK-MENU.ERR"); }

  ScratchDrive drive;
};

TEST_F(LinuxBoard, NodeTwelveIsNodeTwelveInBothForms) {
  stress::write_drop_file(drive.root(), 1, "NODE ONE CALLER");
  stress::write_drop_file(drive.root(), 12, "NODE TWELVE CALLER");
  EXPECT_EQ(run({"GAMES", "A", "12"}).exit_code, 0);
  EXPECT_EQ(run({"/SPECIAL", "[X]", "12"}).exit_code, 0);
  EXPECT_EQ(count("VK-USER.STR", "NODE TWELVE CALLER"), 2);
  EXPECT_EQ(count("VK-USER.STR", "NODE ONE CALLER"), 0);
  EXPECT_EQ(count("VK-MENU.STR", "X"), 1);
  EXPECT_EQ(errors(), "");
  // Node 21 is not the board's: refused, nothing counted.
  CapturedRun past = run({"GAMES", "A", "21"});
  EXPECT_EQ(past.exit_code, 0);  // a launch always lets the door start
  EXPECT_NE(errors().find("Command Line Incorrect!  Exiting..."), std::string::npos);
  EXPECT_EQ(count("VK-USER.STR", "NODE TWELVE CALLER"), 2);
}

TEST_F(LinuxBoard, ANodeWithoutDropFileOrPathCountsNoOne) {
  std::filesystem::remove(drive.host("NODE4/DOOR.SYS"));
  const std::string users = file("LIVECAT/VK-USER.STR");
  run({"GAMES", "A", "4"});
  EXPECT_NE(errors().find("No drop file for node 4 in C:\\NODE4"), std::string::npos) << errors();
  // VK-MENU.CFG of this board holds twenty node lines, all with paths; an
  // empty line makes a node with no path.
  std::string cfg = file("VK-MENU.CFG");
  cfg.replace(cfg.find("C:\\NODE20"), 9, "");
  drive.write("VK-MENU.CFG", cfg);
  drive.write("DOOR.SYS", file("NODE1/DOOR.SYS"));  // at the root of the drive
  run({"GAMES", "A", "20"});
  EXPECT_NE(errors().find("Node 20 has no path in VK-MENU.CFG"), std::string::npos) << errors();
  EXPECT_EQ(file("LIVECAT/VK-USER.STR"), users);
}

TEST_F(LinuxBoard, TodaysDropFilesAndTheHostsOwnWords) {
  std::filesystem::remove(drive.host("NODE5/DOOR.SYS"));
  drive.write("NODE5/door32.sys", drop_file_fixture("door32.sys"));
  EXPECT_EQ(run({"GAMES", "A", "5"}).exit_code, 0);
  EXPECT_EQ(count("VK-USER.STR", "MARION KEEL"), 1);

  std::filesystem::remove(drive.host("NODE5/door32.sys"));
  drive.write("NODE5/DORINFO5.DEF", drop_file_fixture("DORINFO1.DEF"));
  run({"GAMES", "A", "5"});
  EXPECT_EQ(count("VK-USER.STR", "MARION KEEL"), 2);

  // What the host hands over on the door's command line: no node directory
  // is searched, but the node word is still required and checked.
  drive.write("tmp/door32.sys", drop_file_fixture("door32.sys"));
  run({"--dropfile", drive.host("tmp/door32.sys"), "GAMES", "A", "7"});
  EXPECT_EQ(count("VK-USER.STR", "MARION KEEL"), 3);
  run({"--user", "ada, countess", "GAMES", "A", "7"});
  EXPECT_EQ(count("VK-USER.STR", "ADA  COUNTESS"), 1);
  run({"--user", "tobin kestrelby", "GAMES", "A", "7"});  // the sysop plays under the alias
  EXPECT_EQ(count("VK-USER.STR", "JOHN DOE"), 1);
  run({"--user", "ada", "GAMES", "A", "0"});
  EXPECT_EQ(count("VK-USER.STR", "ADA"), 0);
  EXPECT_EQ(errors().find("ERROR >>> No drop file"), std::string::npos) << errors();
}

TEST_F(LinuxBoard, QuietRunsWriteNoByteWhateverHappens) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-q", "GAMES", "A", "1"},
        std::vector<std::string>{"--quiet", "GAMES", "A", "99"},
        std::vector<std::string>{"-q", "/B"}, std::vector<std::string>{"-q", "/ZERO", "X"},
        std::vector<std::string>{"-q", "--frobnicate", "GAMES", "A", "1"}}) {
    CapturedRun r = run(args);
    EXPECT_EQ(r.output, "") << args[1];
    EXPECT_EQ(r.errors, "") << args[1];
  }
  EXPECT_EQ(count("VK-USER.STR", stress::caller_of(1)), 1);
  // The error log is written as always.
  EXPECT_NE(errors().find("Command Line Incorrect!"), std::string::npos);
}

TEST_F(LinuxBoard, OptionsAndExitStatuses) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* on_stdout;
    const char* on_stderr;
  } cases[] = {
      {{"-h"}, 0, "Usage: vk-menu", ""},
      {{"--help"}, 0, "Usage: vk-menu", ""},
      {{"-V"}, 0, "vk-menu 0.995", ""},
      {{"--version"}, 0, "vk-menu 0.995", ""},
      {{"help"}, 0, "Command Line Incorrect!", ""},  // a launch of the menu HELP
      {{"--frobnicate", "GAMES", "A", "1"}, 2, "", "unknown option --frobnicate"},
      {{"-x"}, 2, "", "usage: vk-menu"},
      {{"--user"}, 2, "", "--user needs a value"},
      {{}, 2, "Must evoke program with Command Line!", "usage: vk-menu"},
  };
  for (const Case& c : cases) {
    const std::string words = c.args.empty() ? "(none)" : c.args[0];
    const std::string log_before = errors();
    CapturedRun r = run(c.args);
    EXPECT_EQ(r.exit_code, c.status) << words << "\n" << r.summary();
    EXPECT_NE(r.output.find(c.on_stdout), std::string::npos) << words << "\n" << r.summary();
    EXPECT_NE(r.errors.find(c.on_stderr), std::string::npos) << words << "\n" << r.summary();
    if (c.status == 2 || (c.args.size() == 1 && c.args[0].starts_with("-"))) {
      EXPECT_EQ(errors(), log_before) << words << ": no error-log entry for an option";
    }
  }
  EXPECT_FALSE(drive.exists("LIVECAT/VK-USER.STR"));  // no option counted anything

  // A switch that fails exits 1 and says why on standard error too.
  std::filesystem::remove(drive.host("LIVECAT/GAMES.IMG"));
  CapturedRun bulletins = run({"/B"});  // no storage files to sort
  EXPECT_EQ(bulletins.exit_code, 1) << bulletins.summary();
  EXPECT_NE(bulletins.errors.find("vk-menu: Sorting Storage File VK-USER.STR: "), std::string::npos)
      << bulletins.summary();
  run({"GAMES", "B", "1"});  // fails on the missing image: a launch still exits 0
  EXPECT_EQ(run({"GAMES", "B", "1"}).exit_code, 0);
}

TEST_F(LinuxBoard, EveryTranscriptStartsWithTheDateTimeAndCommand) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"GAMES", "A", "1"}, std::vector<std::string>{"/B"},
        std::vector<std::string>{"/SPECIAL", "-TRADE WARS-", "3"}}) {
    CapturedRun r = run(args);
    std::string first = r.output.substr(0, r.output.find('\n'));
    std::string command;
    for (const std::string& word : args) command += (command.empty() ? "" : " ") + word;
    // The run's own start: the sped-up clock has moved a few seconds at most.
    const std::string stamp = first.substr(0, 22);
    EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\[2026-07-04 21:1[5-9]:\d\d\] )"))) << first;
    EXPECT_EQ(first.substr(std::min<size_t>(22, first.size())), "vk-menu " + command) << first;
  }
  EXPECT_EQ(count("VK-MENU.STR", "TRADE WARS"), 1);  // options end at the first word
}

}  // namespace
}  // namespace vk::testing
