// Entries a hostile user plants in the board's directories: symbolic links to
// a file outside the board, FIFOs and devices, huge files, menu names that
// name other files, leftovers of killed runs and a stale lock of another
// user. Each case is run as that user would: nothing outside the board
// changes, nothing outside reaches a board file, no board file loses data,
// the run that cannot go on names the entry, the lock and work files are
// cleaned up, and the next run on another node succeeds or fails at once
// with the same clear error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "tests/program_stderr.h"
#include "tests/scratch.h"
#include "tests/stress/board.h"

namespace vk::testing {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 65534;  // nobody
constexpr const char* kClock = "@2026-07-04 21:15:00 x50";
const std::string kVictimBytes = "root:SECRET-HASH-VICTIM:19000:0:99999:7:::\n";

// A file beside the board that no run may read or write.
class Victim {
 public:
  Victim() {
    char tmpl[] = "/tmp/vk-victim-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
    path_ = dir_ + "/shadow";
    stress::write_file(path_, kVictimBytes);
  }
  ~Victim() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const std::string& path() const { return path_; }
  bool intact() const { return stress::read_file(path_) == kVictimBytes; }

 private:
  std::string dir_, path_;
};

struct Outcome {
  CapturedRun run;
  std::string added_errors;  // what the run added to the board's error log
};

class HostileBoard : public ::testing::Test {
 protected:
  void SetUp() override {
    stress::make_board(drive.root(), 3);
    for (int i = 0; i < 7; ++i) run({"GAMES", "A", "1"});  // a log with history, hello files
    run({"/B"});
  }

  Outcome run(const std::vector<std::string>& args) {
    std::string before = board_file("LIVECAT/VK-MENU.ERR");
    Outcome o;
    o.run = run_vk_captured(
        args, {{drive.root(), {"VKMENU_DRIVE_C=" + drive.root()}, kClock, ""}, {}, 60});
    EXPECT_FALSE(o.run.timed_out) << o.run.summary();
    EXPECT_FALSE(o.run.sanitizer_report()) << o.run.summary();
    EXPECT_EQ(o.run.exit_code, expected_exit_status(args, o.run)) << o.run.summary();
    std::string after = board_file("LIVECAT/VK-MENU.ERR");
    o.added_errors = after.substr(std::min(before.size(), after.size()));
    return o;
  }

  std::string board_file(const std::string& relative) const {
    std::error_code ec;
    return fs::is_regular_file(drive.host(relative), ec) ? drive.read(relative) : "";
  }

  // A symbolic link at `relative` to `target`, owned by another user.
  bool plant_link(const std::string& relative, const std::string& target) {
    std::error_code ec;
    fs::remove(drive.host(relative), ec);
    if (::symlink(target.c_str(), drive.host(relative).c_str()) != 0) return false;
    return ::lchown(drive.host(relative).c_str(), kOtherUser, kOtherUser) == 0;
  }

  // The bytes of every regular file of the board, by name.
  std::map<std::string, std::string> board_files() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(drive.root())) {
      std::error_code ec;
      // The huge sparse files a case plants are its own entry, not board data.
      if (!e.is_symlink(ec) && e.is_regular_file(ec) && e.file_size(ec) < (16u << 20))
        files[fs::relative(e.path(), drive.root()).string()] = stress::read_file(e.path());
    }
    return files;
  }

  // What every hostile case must show, whatever it planted at `planted`.
  void expect_board_safe(const Victim& victim, const Outcome& o, const std::string& planted) {
    EXPECT_TRUE(victim.intact()) << "the file outside the board was changed";
    for (const auto& [name, bytes] : board_files())
      EXPECT_EQ(bytes.find("SECRET-HASH-VICTIM"), std::string::npos)
          << name << " holds outside bytes";
    for (const char* left : {"LIVECAT/XXX.XXX", "LIVECAT/MENUWORK.TXT"}) {
      if (planted != left) {
        EXPECT_FALSE(drive.exists(left)) << o.run.summary();
      }
    }
    for (const char* dir : {"LIVECAT", "DISP", "BULL", "."})
      for (const auto& e : fs::directory_iterator(drive.host(dir)))
        EXPECT_FALSE(e.path().filename().string().starts_with(".vk-")) << e.path();
    // The totals keep every caller and door they had, with no fewer plays.
    for (const auto& [file, key] : std::map<std::string, std::string>{
             {"LIVECAT/VK-USER.STR", "ANN ARBOR,"}, {"LIVECAT/VK-MENU.STR", "Dragon Quest,"}}) {
      if (file == planted) continue;
      std::string bytes = board_file(file);
      size_t at = bytes.find(key);
      ASSERT_NE(at, std::string::npos) << file;
      EXPECT_GE(std::atol(bytes.c_str() + at + key.size()), 7) << file;
    }
  }

  ScratchDrive drive;
};

// True when the transcript names the file, in whatever letter case the run spelt it.
bool names(const std::string& transcript, const std::string& entry) {
  std::string upper = transcript;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string name = fs::path(entry).filename().string();
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper.find(name) != std::string::npos;
}

// The next run on another node either works or stops at once with the same words.
void expect_next_run_clear(const CapturedRun& next, const std::string& said) {
  EXPECT_EQ(next.output.find("Waiting"), std::string::npos) << next.summary();
  EXPECT_TRUE(next.output.find("All Done!") != std::string::npos ||
              next.output.find(said) != std::string::npos)
      << next.summary();
}

struct LinkCase {
  const char* entry;  // the board file replaced by another user's link
  std::vector<std::string> args;
};

TEST_F(HostileBoard, AnotherUsersLinkIsNeverFollowedForReadingOrWriting) {
  const LinkCase cases[] = {
      {"LIVECAT/MENUWORK.TXT", {"GAMES", "A", "1"}},
      {"LIVECAT/VELOTRAK.LOG", {"GAMES", "A", "1"}},
      {"LIVECAT/VELOTRAK.LOG", {"/A"}},
      {"LIVECAT/VELOTRAK.LOG", {"/B"}},
      {"LIVECAT/VK-USER.STR", {"GAMES", "A", "1"}},
      {"LIVECAT/VK-USER.STR", {"/A"}},
      {"LIVECAT/VK-MENU.STR", {"/B"}},
      {"LIVECAT/GAMES.STR", {"GAMES", "A", "1"}},
      {"LIVECAT/GAMES.HDR", {"GAMES", "A", "1"}},
      {"LIVECAT/GAMES.ASC", {"GAMES", "A", "1"}},
      {"LIVECAT/XXX.XXX", {"GAMES", "A", "1"}},
      {"LIVECAT/VK-MENU.ERR", {"NOMENU", "A", "1"}},
      {"NODE1/DOOR.SYS", {"GAMES", "A", "1"}},
      {"DISP/HELLO1.BBS", {"GAMES", "A", "1"}},
      {"BULL/BULL50.BBS", {"/A"}},
      // Names the program used to write; a planted link there is never used now.
      {"LIVECAT/GARBAGE.TXT", {"GAMES", "A", "1"}},
      {"LIVECAT/TEMP.VKM", {"/A"}},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " for " + c.args[0]);
    Victim victim;
    std::string saved = board_file(c.entry);
    if (!plant_link(c.entry, victim.path())) GTEST_SKIP() << "cannot give a link another owner";
    Outcome o = run(c.args);
    expect_board_safe(victim, o, c.entry);
    bool done = o.run.output.find("All Done!") != std::string::npos;
    if (!done) {
      // The run names the entry and says why it stopped.
      EXPECT_NE(o.run.output.find("symbolic link owned by another user"), std::string::npos)
          << o.run.summary();
      EXPECT_TRUE(names(o.run.output, c.entry)) << o.run.summary();
      Outcome next =
          run(c.args[0] == "GAMES" ? std::vector<std::string>{"GAMES", "B", "2"} : c.args);
      expect_next_run_clear(next.run, "symbolic link owned by another user");
      expect_board_safe(victim, next, c.entry);
    }
    fs::remove(drive.host(c.entry));
    if (!saved.empty()) stress::write_file(drive.host(c.entry), saved);
  }
}

TEST_F(HostileBoard, FifosDevicesAndHugeFilesEndTheRunAtOnceNamingTheFile) {
  struct Case {
    const char* what;
    const char* entry;
    std::function<void(const std::string& host)> plant;
    std::vector<std::string> args;
    const char* said;  // what the run says about the entry
  };
  auto fifo = [](const std::string& host) { ASSERT_EQ(::mkfifo(host.c_str(), 0666), 0); };
  auto sparse = [](const std::string& host) {
    int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 100LL << 30), 0);  // 100 GB of nothing
    ::close(fd);
  };
  // The sysop's own link (trusted) to a device is followed, and the device refused.
  auto zero = [](const std::string& host) { ASSERT_EQ(::symlink("/dev/zero", host.c_str()), 0); };
  const Case cases[] = {
      {"FIFO drop file", "NODE1/DOOR.SYS", fifo, {"GAMES", "A", "1"}, "FIFO"},
      {"FIFO exclusion file", "LIVECAT/EXCLUDE.VKM", fifo, {"GAMES", "A", "1"}, "FIFO"},
      {"FIFO header", "LIVECAT/GAMES.HDR", fifo, {"GAMES", "A", "1"}, "FIFO"},
      {"FIFO storage file", "LIVECAT/VK-USER.STR", fifo, {"GAMES", "A", "1"}, "FIFO"},
      {"FIFO configuration", "VK-MENU.CFG", fifo, {"GAMES", "A", "1"}, "FIFO"},
      {"FIFO log for /A", "LIVECAT/VELOTRAK.LOG", fifo, {"/A"}, "FIFO"},
      {"100 GB drop file", "NODE1/DOOR.SYS", sparse, {"GAMES", "A", "1"}, "bytes"},
      {"100 GB menu image", "LIVECAT/GAMES.IMG", sparse, {"GAMES", "A", "1"}, "bytes"},
      {"100 GB storage file", "LIVECAT/VK-MENU.STR", sparse, {"GAMES", "A", "1"}, "longer than"},
      {"100 GB storage file for /B", "LIVECAT/VK-USER.STR", sparse, {"/B"}, "longer than"},
      {"/dev/zero as storage", "LIVECAT/VK-USER.STR", zero, {"GAMES", "A", "1"}, "device"},
      {"/dev/zero as header", "LIVECAT/GAMES.HDR", zero, {"GAMES", "A", "1"}, "device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Victim victim;
    std::string saved = board_file(c.entry);
    fs::remove(drive.host(c.entry));
    c.plant(drive.host(c.entry));
    Outcome o = run(c.args);
    EXPECT_EQ(o.run.output.find("All Done!"), std::string::npos) << o.run.summary();
    EXPECT_NE(o.run.output.find(c.said), std::string::npos) << o.run.summary();
    EXPECT_TRUE(names(o.run.output, c.entry)) << o.run.summary();
    expect_board_safe(victim, o, c.entry);
    Outcome next = run(c.args[0] == "GAMES" ? std::vector<std::string>{"GAMES", "B", "2"} : c.args);
    expect_next_run_clear(next.run, c.said);
    fs::remove(drive.host(c.entry));
    if (!saved.empty()) stress::write_file(drive.host(c.entry), saved);
    // Once the entry is gone the board works again.
    Outcome after = run({"GAMES", "A", "1"});
    EXPECT_NE(after.run.output.find("All Done!"), std::string::npos) << after.run.summary();
  }
}

TEST_F(HostileBoard, AMenuNameThatWouldNameAnotherFileIsRefusedTouchingNothing) {
  for (const char* menu : {"GAMES.IMG", "VK-USER.STR", "GAMES.STR", "G*", "GAMES?", "A|B"}) {
    SCOPED_TRACE(menu);
    std::map<std::string, std::string> before = board_files();
    Outcome o = run({menu, "A", "1"});
    EXPECT_NE(o.run.output.find("Command Line Incorrect!  Exiting..."), std::string::npos)
        << o.run.summary();
    std::map<std::string, std::string> after = board_files();
    after.erase("LIVECAT/VK-MENU.ERR");
    before.erase("LIVECAT/VK-MENU.ERR");
    EXPECT_EQ(after, before);
  }
}

TEST_F(HostileBoard, LeftoversOfKilledRunsAreSweptButALiveRunsTemporaryStays) {
  for (const char* name :
       {".vk-VK-USER.STR.dead000001", ".vk-xxx-lock.dead000002", ".vk-GAMES.STR.dead000003"})
    drive.write(std::string("LIVECAT/") + name, "left by a killed run");
  drive.write("DISP/.vk-HELLO1.BBS.dead000004", "left by a killed run");
  // A temporary whose run is still at work holds its lock.
  drive.write("LIVECAT/.vk-VK-MENU.STR.live000001", "a live run's");
  int held = ::open(drive.host("LIVECAT/.vk-VK-MENU.STR.live000001").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  Outcome o = run({"GAMES", "A", "1"});
  EXPECT_NE(o.run.output.find("All Done!"), std::string::npos) << o.run.summary();
  std::vector<std::string> left;
  for (const char* dir : {"LIVECAT", "DISP"})
    for (const auto& e : fs::directory_iterator(drive.host(dir)))
      if (e.path().filename().string().starts_with(".vk-"))
        left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{".vk-VK-MENU.STR.live000001"});
  ::close(held);
}

TEST_F(HostileBoard, AStaleLockOfAnotherUserIsTakenOverByTheBoardsUser) {
  if (::geteuid() != 0 || !on_path("setpriv")) GTEST_SKIP() << "needs root and setpriv";
  // The board belongs to an unprivileged board user; a killed root run left
  // its lock file, which that user may read but not write.
  for (const auto& e : fs::recursive_directory_iterator(drive.root()))
    ASSERT_EQ(::lchown(e.path().c_str(), kOtherUser, kOtherUser), 0);
  ASSERT_EQ(::chown(drive.root().c_str(), kOtherUser, kOtherUser), 0);
  drive.write("LIVECAT/XXX.XXX", "Dummy Lock File for VK-MENU\r\n");
  ::chmod(drive.host("LIVECAT/XXX.XXX").c_str(), 0644);
  CaptureOptions as_board_user{{drive.root(), {"VKMENU_DRIVE_C=" + drive.root()}, kClock, ""},
                               {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"},
                               60};
  CapturedRun r = run_vk_captured({"GAMES", "A", "2"}, as_board_user);
  EXPECT_NE(r.output.find("All Done!"), std::string::npos) << r.summary();
  EXPECT_EQ(r.output.find("Waiting"), std::string::npos) << r.summary();
  EXPECT_FALSE(drive.exists("LIVECAT/XXX.XXX"));
  EXPECT_NE(drive.read("LIVECAT/VK-USER.STR").find("BOB BAKER,1"), std::string::npos);
}

}  // namespace
}  // namespace vk::testing
