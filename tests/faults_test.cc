// A node reset at any moment, a failing disk at any file operation, and a
// sharing conflict on each storage file: every run ends as it should, and
// no file that held data loses any of it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <random>

#include "platform/files.h"
#include "tests/program.h"
#include "tests/scratch.h"
#include "tests/stress/board.h"

namespace vk::testing {
namespace {

namespace fs = std::filesystem;

// "MM-DD-YYYY" at `at`.
bool date_at(const std::string& s, size_t at) {
  if (s.size() < at + 10) return false;
  for (size_t i = 0; i < 10; ++i) {
    char c = s[at + i];
    if ((i == 2 || i == 5) ? c != '-' : !std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Temporaries of a failed run, which the next run rewrites freely.
bool temporary_name(const std::string& name) {
  static const char* const names[] = {"GARBAGE.TXT", "TEMP.VKM", "MENUWORK.TXT"};
  for (const char* n : names)
    if (name == n) return true;
  std::string ext = fs::path(name).extension().string();
  return name[0] == '.' || ext == ".AAA" || ext == ".BBB" || ext == ".TTT" || ext == ".SRT";
}

// One error log entry: "ERROR >>> " and a message, then the date and time.
bool error_entry(const std::string& s) {
  size_t eol = s.find("\r\n");
  return s.rfind("ERROR >>> ", 0) == 0 && eol != std::string::npos && eol > 10 &&
         date_at(s, eol + 2);
}

class BoardRuns : public ::testing::Test {
 protected:
  void SetUp() override { stress::make_board(drive.root(), 3); }

  ProgramRun launch(const std::vector<std::string>& env_extra = {},
                    std::vector<std::string> args = {"GAMES", "A", "1"}) {
    std::vector<std::string> env = {"VKMENU_DRIVE_C=" + drive.root()};
    env.insert(env.end(), env_extra.begin(), env_extra.end());
    return run_vk(args, {drive.root(), env, "+0 x50", ""});
  }

  // Counts of a totals file by key; fails the test when the file does not parse.
  std::map<std::string, long> totals(const std::string& name) {
    std::map<std::string, long> counts;
    std::string path = "LIVECAT/" + name;
    if (!drive.exists(path)) return counts;
    std::string bytes = drive.read(path);
    EXPECT_TRUE(date_at(bytes, 0) && bytes.compare(10, 2, "\r\n") == 0) << name;
    EXPECT_TRUE(bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0) << name;
    size_t pos = bytes.find("\r\n") + 2;
    while (pos < bytes.size()) {
      size_t next = bytes.find("\r\n", pos);
      std::string line = bytes.substr(pos, next - pos);
      size_t comma = line.find(',');
      EXPECT_NE(comma, std::string::npos) << name << ": " << line;
      if (comma != std::string::npos)
        counts[line.substr(0, comma)] = std::atol(line.c_str() + comma + 1);
      pos = next + 2;
    }
    return counts;
  }

  // Sizes of the files that hold data (temporaries left by a failed run are rewritten freely).
  std::map<std::string, uintmax_t> sizes() {
    std::map<std::string, uintmax_t> s;
    for (const char* dir : {"LIVECAT", "DISP"})
      for (const auto& e : fs::directory_iterator(drive.host(dir))) {
        std::string name = e.path().filename().string();
        if (!temporary_name(name)) s[std::string(dir) + "/" + name] = fs::file_size(e.path());
      }
    return s;
  }

  // The error log of the board and the one in the drive root (written by a
  // run that failed before its configuration was read), one after the other.
  std::vector<std::string> error_logs() {
    std::vector<std::string> logs;
    for (const char* log : {"VK-MENU.ERR", "LIVECAT/VK-MENU.ERR"})
      logs.push_back(drive.exists(log) ? drive.read(log) : "");
    return logs;
  }

  // Every record-holding file is whole: the log a number of 80-byte records
  // ending in CR LF, each error log a run of whole entries, and no
  // temporary left behind by a run that ended, however it ended.
  void expect_whole_records() {
    std::string log =
        drive.exists("LIVECAT/VELOTRAK.LOG") ? drive.read("LIVECAT/VELOTRAK.LOG") : "";
    EXPECT_EQ(log.size() % 80, 0u) << "partial log record";
    for (size_t at = 78; at < log.size(); at += 80) EXPECT_EQ(log.compare(at, 2, "\r\n"), 0) << at;
    for (const std::string& errors : error_logs()) {
      for (size_t pos = 0; pos < errors.size();) {
        size_t second = errors.find("\r\n", pos);
        size_t end = second == std::string::npos ? second : errors.find("\r\n", second + 2);
        ASSERT_NE(end, std::string::npos) << "partial error log entry: " << errors.substr(pos);
        EXPECT_TRUE(error_entry(errors.substr(pos, end + 2 - pos))) << errors.substr(pos);
        pos = end + 2;
      }
    }
    for (const char* dir : {"LIVECAT", "DISP", "BULL", "."})
      for (const auto& e : fs::directory_iterator(drive.host(dir)))
        EXPECT_FALSE(e.path().filename().string().starts_with(".vk-")) << e.path();
  }

  long operations_of_a_clean_launch() {
    std::string ops = drive.host("OPS");
    EXPECT_NE(launch({"VKMENU_OPS_FILE=" + ops}).output.find("All Done!"), std::string::npos);
    return std::atol(drive.read("OPS").c_str());
  }

  ScratchDrive drive;
};

TEST_F(BoardRuns, NodeResetAtAnyMomentLosesNothingAndNeverStallsTheNext) {
  for (int i = 0; i < 7; ++i) launch();  // past five log records, so hello files are written too
  long ops = operations_of_a_clean_launch();
  ASSERT_GT(ops, 20);
  std::mt19937 random(12345);
  int killed = 0;
  for (int i = 0; i < 200; ++i) {
    long k = std::uniform_int_distribution<long>(1, ops)(random);
    auto users_before = totals("VK-USER.STR");
    auto games_before = totals("VK-MENU.STR");
    ProgramRun r = launch({"VKMENU_KILL_AT=" + std::to_string(k)});
    EXPECT_EQ(r.output.find("Waiting"), std::string::npos) << "run " << i << " waited";
    killed += r.exit_code == 128 + SIGKILL;
    long user_step = totals("VK-USER.STR")["ANN ARBOR"] - users_before["ANN ARBOR"];
    long game_step = totals("VK-MENU.STR")["Dragon Quest"] - games_before["Dragon Quest"];
    EXPECT_TRUE(user_step == 0 || user_step == 1) << "kill at " << k;
    EXPECT_TRUE(game_step == 0 || game_step == 1) << "kill at " << k;
    EXPECT_NE(drive.read("LIVECAT/GAMES.STR").find("[A] .. Dragon Quest,"), std::string::npos);
  }
  EXPECT_GT(killed, 190);
  ProgramRun last = launch();
  EXPECT_NE(last.output.find("All Done!"), std::string::npos);
}

TEST_F(BoardRuns, FailingFileOperationEndsInTheErrorLogAndShortensNothing) {
  for (int i = 0; i < 7; ++i) launch();
  long ops = operations_of_a_clean_launch();
  for (const char* kind : {"EIO", "ENOSPC", "EACCES", "SHORT"}) {
    for (long k = 1; k <= ops; ++k) {
      auto before = sizes();
      auto users_before = totals("VK-USER.STR");
      std::vector<std::string> err_before = error_logs();
      ProgramRun r =
          launch({"VKMENU_FAIL_AT=" + std::to_string(k), std::string("VKMENU_FAIL_WITH=") + kind});
      SCOPED_TRACE(std::string(kind) + " at operation " + std::to_string(k));
      EXPECT_EQ(r.exit_code, 0);
      std::vector<std::string> err = error_logs();
      if (r.output.find("All Done!") == std::string::npos) {
        // The failed run says which stage failed, in the log or, when the
        // log itself failed, on its screen.
        std::string added;
        for (size_t i = 0; i < err.size(); ++i) added += err[i].substr(err_before[i].size());
        bool logged = error_entry(added);
        EXPECT_TRUE(logged ||
                    r.output.find("The error log could not be written") != std::string::npos)
            << r.output;
      }
      for (const auto& [name, size] : before) {
        if (!fs::exists(drive.host(name))) continue;
        EXPECT_GE(fs::file_size(drive.host(name)), size) << name;
      }
      long step = totals("VK-USER.STR")["ANN ARBOR"] - users_before["ANN ARBOR"];
      EXPECT_TRUE(step == 0 || step == 1);
      expect_whole_records();
    }
  }
}

TEST_F(BoardRuns, AFailingStageLeavesWhatEachEarlierStageWroteAndNothingOfTheLater) {
  // The launch's stages write in a fixed order: the caller's count, the
  // door's count, the menu storage, the log record. Whatever operation
  // fails, what a later stage wrote is there only if every earlier one's is.
  for (int i = 0; i < 7; ++i) launch();
  long ops = operations_of_a_clean_launch();
  int failed = 0;
  for (long k = 1; k <= ops; ++k) {
    const std::string caller = "CALLER " + std::to_string(k);
    stress::write_drop_file(drive.root(), 1, caller);
    auto games_before = totals("VK-MENU.STR");
    size_t log_before = drive.read("LIVECAT/VELOTRAK.LOG").size();
    ProgramRun r = launch({"VKMENU_FAIL_AT=" + std::to_string(k), "VKMENU_FAIL_WITH=EIO"});
    SCOPED_TRACE("EIO at operation " + std::to_string(k));
    failed += r.output.find("All Done!") == std::string::npos;
    const bool user = totals("VK-USER.STR")[caller] == 1;
    const bool game = totals("VK-MENU.STR")["Dragon Quest"] == games_before["Dragon Quest"] + 1;
    const bool storage = drive.read("LIVECAT/GAMES.STR").find(caller) != std::string::npos;
    const std::string log = drive.read("LIVECAT/VELOTRAK.LOG");
    const bool logged = log.size() == log_before + 80 && log.find(caller) != std::string::npos;
    EXPECT_TRUE(!game || user) << "the door was counted, the caller not";
    EXPECT_TRUE(!storage || game) << "the menu storage was recorded, the door not counted";
    EXPECT_TRUE(!logged || storage) << "the launch was logged, the menu storage not recorded";
  }
  EXPECT_GT(failed, ops / 2);
}

TEST_F(BoardRuns, ShortWritesInABulletinRunLeaveNoPartialRecord) {
  // A disk that fills part way through any write of /B: the stat file, the
  // bulletins, the sorted storage files and the error log are each whole,
  // old or new, and no temporary is left.
  for (int i = 0; i < 7; ++i) launch();
  std::string ops_file = drive.host("OPS");
  launch({"VKMENU_OPS_FILE=" + ops_file}, {"/B"});
  long ops = std::atol(drive.read("OPS").c_str());
  ASSERT_GT(ops, 10);
  for (long k = 1; k <= ops; ++k) {
    SCOPED_TRACE("short write at operation " + std::to_string(k));
    std::string stat_before = drive.read("BULL/WCPRO.BBS");
    auto users_before = totals("VK-USER.STR");
    launch({"VKMENU_FAIL_AT=" + std::to_string(k), "VKMENU_FAIL_WITH=SHORT"}, {"/B"});
    std::string stat = drive.read("BULL/WCPRO.BBS");
    // The stat file only grows, by whole reports: what it held stays, and
    // what was added ends with a line end.
    EXPECT_EQ(stat.compare(0, stat_before.size(), stat_before), 0);
    EXPECT_TRUE(stat.size() == stat_before.size() || stat.ends_with("\r\n"));
    EXPECT_EQ(totals("VK-USER.STR"), users_before);
    expect_whole_records();
  }
}

TEST_F(BoardRuns, ABulletinRunKilledInItsFileWorkNeverHoldsUpTheNextLaunch) {
  // /B killed (a node reset, kill -9) at any file operation, its sort
  // included, while it holds the node lock: the next launch takes the lock
  // over at once, each storage file holds its old or its sorted contents,
  // and the launch is counted on top of them.
  for (int i = 0; i < 2; ++i) launch();
  const std::string users = "07-04-2026\r\nANN ARBOR,2\r\nBOB BAKER,9\r\nCY CLONE,5\r\n";
  const std::string sorted = "07-04-2026\r\nBOB BAKER,9\r\nCY CLONE,5\r\nANN ARBOR,2\r\n";
  const std::string games = drive.read("LIVECAT/VK-MENU.STR");
  drive.write("LIVECAT/VK-USER.STR", users);
  std::string ops_file = drive.host("OPS");
  ASSERT_EQ(launch({"VKMENU_OPS_FILE=" + ops_file}, {"/B"}).exit_code, 0);
  ASSERT_EQ(drive.read("LIVECAT/VK-USER.STR"), sorted);
  long ops = std::atol(drive.read("OPS").c_str());
  ASSERT_GT(ops, 10);
  int killed = 0;
  for (long k = 1; k <= ops; k += 2) {
    SCOPED_TRACE("/B killed at operation " + std::to_string(k));
    drive.write("LIVECAT/VK-USER.STR", users);
    drive.write("LIVECAT/VK-MENU.STR", games);
    ProgramRun b = launch({"VKMENU_KILL_AT=" + std::to_string(k)}, {"/B"});
    killed += b.exit_code == 128 + SIGKILL;
    // Killed, or past the last operation and finished: never failed.
    EXPECT_TRUE(b.exit_code == 128 + SIGKILL || b.exit_code == 0) << b.output;
    const std::string left = drive.read("LIVECAT/VK-USER.STR");
    EXPECT_TRUE(left == users || left == sorted) << left;
    ProgramRun next = launch();
    EXPECT_EQ(next.output.find("Waiting"), std::string::npos) << next.output;
    EXPECT_NE(next.output.find("All Done!"), std::string::npos) << next.output;
    EXPECT_EQ(totals("VK-USER.STR")["ANN ARBOR"], 3);
    EXPECT_EQ(totals("VK-USER.STR")["BOB BAKER"], 9);
    EXPECT_FALSE(drive.exists("LIVECAT/XXX.XXX"));
  }
  EXPECT_GT(killed, 0);
  // The temporaries a killed /B left beside the bulletins are swept by the next one.
  EXPECT_EQ(launch({}, {"/B"}).exit_code, 0);
  expect_whole_records();
}

TEST_F(BoardRuns, StorageFileInUseByAnotherNodeFailsTheRunWithoutLoss) {
  for (int i = 0; i < 2; ++i) launch();
  struct Case {
    const char* file;
    const char* stage;
  } cases[] = {
      {"C:\\LIVECAT\\VK-USER.STR", "ERROR >>> Updating User Storage for ANN ARBOR"},
      {"C:\\LIVECAT\\VK-MENU.STR", "ERROR >>> Updating Game Storage File"},
      {"C:\\LIVECAT\\GAMES.STR", "ERROR >>> Verifying V/K Menu Storage File"},
  };
  for (const Case& c : cases) {
    auto before = sizes();
    {
      File held = File::open(c.file, OpenMode::ReadExclusive);
      ProgramRun r = launch();
      EXPECT_EQ(r.output.find("All Done!"), std::string::npos) << c.file;
    }
    std::string err = drive.read("LIVECAT/VK-MENU.ERR");
    EXPECT_NE(err.rfind(c.stage), std::string::npos) << err;
    for (const auto& [name, size] : before) {
      if (fs::exists(drive.host(name))) {
        EXPECT_GE(fs::file_size(drive.host(name)), size) << name;
      }
    }
    EXPECT_FALSE(drive.exists("LIVECAT/XXX.XXX"));
    EXPECT_NE(launch().output.find("All Done!"), std::string::npos);
  }
}

}  // namespace
}  // namespace vk::testing
