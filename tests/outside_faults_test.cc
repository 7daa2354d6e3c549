// Faults that come from outside the program: a LiveCat directory on a full
// disk, a LiveCat directory the node may not write, hello files it may not
// replace. Every run ends as the board expects: the error log (or, when the
// log itself cannot be written, the screen) names the stage, and no file
// that held data is left shorter than before.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "tests/program_stderr.h"
#include "tests/scratch.h"
#include "tests/stress/board.h"

namespace vk::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kClock = "@2026-07-04 21:15:00 x50";
constexpr int kNobody = 65534;

// Files left by a failed run that the next run rewrites freely.
bool is_temporary(const std::string& name) {
  for (const char* whole : {"GARBAGE.TXT", "TEMP.VKM", "MENUWORK.TXT", "XXX.XXX"})
    if (name == whole) return true;
  for (const char* extension : {".AAA", ".BBB", ".TTT", ".VK$"})
    if (name.ends_with(extension)) return true;
  return name.starts_with(".");
}

std::map<std::string, std::string> data_files_in(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    if (e.is_regular_file() && !is_temporary(name)) files[name] = stress::read_file(e.path());
  }
  return files;
}

// How a run ended: "All Done!", or the stage its error exit logged (the log
// text before and after the run) or, when the log could not be written,
// showed on the screen.
std::string ending(const CapturedRun& r, const std::string& log_before,
                   const std::string& log_after) {
  if (r.output.find("All Done!") != std::string::npos) return "All Done!";
  std::string added = log_after.substr(std::min(log_before.size(), log_after.size()));
  if (added.starts_with("ERROR >>> ")) return added.substr(10, added.find("\r\n") - 10);
  size_t shown = r.output.find("The error log could not be written");
  if (shown != std::string::npos &&
      (shown = r.output.find("ERROR >>> ", shown)) != std::string::npos)
    return r.output.substr(shown + 10, r.output.find('\n', shown) - shown - 10);
  return "(no stage named)";
}

void expect_clean(const std::vector<std::string>& args, const CapturedRun& r) {
  EXPECT_EQ(r.exit_code, expected_exit_status(args, r)) << r.summary();
  EXPECT_FALSE(r.timed_out) << r.summary();
  EXPECT_FALSE(r.sanitizer_report()) << r.summary();
}

std::vector<std::string> words(const std::string& command) {
  std::vector<std::string> out;
  size_t from = 0;
  while (from < command.size()) {
    size_t blank = command.find(' ', from);
    if (blank == std::string::npos) blank = command.size();
    out.push_back(command.substr(from, blank - from));
    from = blank + 1;
  }
  return out;
}

// A board with a history: more than five launches, so the hello files are
// written at every launch, and one failed command, so the error log exists.
class BoardWithHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    stress::make_board(drive.root(), 3);
    for (const char* command :
         {"GAMES A 1", "GAMES B 2", "CARDS A 3", "GAMES C 1", "CARDS B 2", "GAMES D 3", "BAD 1"})
      expect_clean(words(command), run(words(command)));
    ASSERT_TRUE(drive.exists("DISP/HELLO1.BBS"));
    ASSERT_TRUE(drive.exists("LIVECAT/VK-MENU.ERR"));
  }

  CapturedRun run(const std::vector<std::string>& args,
                  const std::vector<std::string>& wrapper = {}) {
    return run_vk_captured(
        args, {{drive.root(), {"VKMENU_DRIVE_C=" + drive.root()}, kClock, ""}, wrapper, 120});
  }

  ScratchDrive drive;
};

// ---------------------------------------------------------------- a full disk

// Runs in a private mount namespace: mounts a small tmpfs over the LiveCat
// directory, copies the board's LiveCat files onto it, fills it up to
// `free` bytes, runs the command, and copies what the disk then holds out.
constexpr const char* kFullDiskScript = R"(
livecat=$1 seed=$2 out=$3 free=$4
shift 4
mount -t tmpfs -o size=128k tmpfs "$livecat" || exit 90
cp -a "$seed"/. "$livecat"/ || exit 91
cat /dev/zero > "$livecat/.filler" 2>/dev/null
truncate -s "-$free" "$livecat/.filler" || exit 92
"$@"
status=$?
rm -f "$livecat/.filler"
cp -a "$livecat"/. "$out"/ || exit 93
exit $status
)";

// Why the full-disk test cannot run here, or empty when it can.
std::string namespace_problem() {
  if (!on_path("unshare")) return "the unshare tool (util-linux) is missing";
  char dir[] = "/tmp/vk-mount-XXXXXX";
  if (!::mkdtemp(dir)) return "no scratch directory";
  std::string command = "unshare -rm sh -c 'mount -t tmpfs -o size=64k tmpfs " + std::string(dir) +
                        "' >/dev/null 2>&1";
  int status = std::system(command.c_str());
  fs::remove(dir);
  if (status != 0) return "unshare -rm cannot mount a tmpfs in this environment";
  return "";
}

TEST_F(BoardWithHistory, FullDiskUnderTheLiveCatDirectory) {
  if (std::string problem = namespace_problem(); !problem.empty()) GTEST_SKIP() << problem;
  fs::rename(drive.host("LIVECAT"), drive.host("SEED"));
  drive.mkdir("LIVECAT");
  const auto seed = data_files_in(drive.host("SEED"));

  struct Job {
    const char* command;
    const char* what;
  } jobs[] = {{"GAMES A 1", "a launch"},
              {"/SPECIAL [TRADE WARS] 2", "a special launch"},
              {"/A", "the bulletins"}};
  for (const Job& job : jobs) {
    SCOPED_TRACE(job.what);
    std::vector<std::string> endings;
    for (int pages = 0; pages <= 10; ++pages) {
      SCOPED_TRACE(std::to_string(pages) + " pages free");
      fs::remove_all(drive.host("OUT"));
      drive.mkdir("OUT");
      CapturedRun r = run(words(job.command), {"unshare", "-rm", "sh", "-c", kFullDiskScript, "sh",
                                               drive.host("LIVECAT"), drive.host("SEED"),
                                               drive.host("OUT"), std::to_string(pages * 4096)});
      expect_clean(words(job.command), r);
      auto after = data_files_in(drive.host("OUT"));
      endings.push_back(ending(r, seed.at("VK-MENU.ERR"), after["VK-MENU.ERR"]));
      EXPECT_NE(endings.back(), "(no stage named)") << r.summary();
      for (const auto& [name, bytes] : seed) {
        ASSERT_TRUE(after.count(name)) << name << " is gone";
        EXPECT_GE(after[name].size(), bytes.size()) << name << " lost data";
      }
      // The lock and the work file never outlive the run.
      EXPECT_FALSE(fs::exists(drive.host("OUT/XXX.XXX")));
      EXPECT_FALSE(fs::exists(drive.host("OUT/MENUWORK.TXT")));
    }
    // The disk was full enough to fail the job, and roomy enough to let it finish.
    EXPECT_NE(endings.front(), "All Done!");
    EXPECT_EQ(endings.back(), "All Done!");
  }
}

// ---------------------------------------------------------------- files the node may not write

// The wrapper that runs the program as an unprivileged user (file modes do
// not hold for root), or why it cannot be used.
struct Unprivileged {
  std::vector<std::string> wrapper;
  std::string problem;
};

Unprivileged unprivileged() {
  if (::geteuid() != 0) return {{}, ""};  // modes already hold for us
  if (!on_path("setpriv")) return {{}, "the setpriv tool (util-linux) is missing"};
  std::vector<std::string> wrapper = {"setpriv", "--reuid=" + std::to_string(kNobody),
                                      "--regid=" + std::to_string(kNobody), "--clear-groups"};
  std::string probe;
  for (const std::string& word : wrapper) probe += word + " ";
  if (std::system((probe + "true").c_str()) != 0)
    return {{}, "setpriv cannot drop privileges in this environment"};
  return {wrapper, ""};
}

void give_to_nobody(const std::string& root) {
  if (::geteuid() != 0) return;
  for (const auto& e : fs::recursive_directory_iterator(root))
    EXPECT_EQ(::chown(e.path().c_str(), kNobody, kNobody), 0) << e.path();
  EXPECT_EQ(::chown(root.c_str(), kNobody, kNobody), 0);
}

TEST_F(BoardWithHistory, ReadOnlyLiveCatDirectoryFailsAtTheLock) {
  Unprivileged as = unprivileged();
  if (!as.problem.empty()) GTEST_SKIP() << as.problem;
  fs::permissions(drive.root(), fs::perms(0755));
  give_to_nobody(drive.root());
  fs::permissions(drive.host("LIVECAT"), fs::perms(0555));

  // First with the error log in place (appending needs no directory write),
  // then without one: the stage is then shown on the screen.
  for (bool log_there : {true, false}) {
    SCOPED_TRACE(log_there ? "error log in place" : "no error log");
    if (!log_there) {
      fs::permissions(drive.host("LIVECAT"), fs::perms(0755));
      fs::remove(drive.host("LIVECAT/VK-MENU.ERR"));
      fs::permissions(drive.host("LIVECAT"), fs::perms(0555));
    }
    auto before = data_files_in(drive.host("LIVECAT"));
    for (const char* command : {"GAMES A 1", "/A", "/ZERO"}) {
      SCOPED_TRACE(command);
      CapturedRun r = run(words(command), as.wrapper);
      expect_clean(words(command), r);
      std::string log =
          drive.exists("LIVECAT/VK-MENU.ERR") ? drive.read("LIVECAT/VK-MENU.ERR") : "";
      EXPECT_EQ(ending(r, before["VK-MENU.ERR"], log), "Checking That Files Are Available")
          << r.summary();
      EXPECT_EQ(log.empty(), !log_there);
      auto after = data_files_in(drive.host("LIVECAT"));
      after.erase("VK-MENU.ERR");
      before.erase("VK-MENU.ERR");
      EXPECT_EQ(after, before);
      before = data_files_in(drive.host("LIVECAT"));
    }
  }
  fs::permissions(drive.host("LIVECAT"), fs::perms(0755));
}

TEST_F(BoardWithHistory, UnwritableHelloFilesKeepTheirPictureAndTheLaunchGoesOn) {
  Unprivileged as = unprivileged();
  if (!as.problem.empty()) GTEST_SKIP() << as.problem;
  stress::write_drop_file(drive.root(), 1, "ZED ZEBRA");
  fs::permissions(drive.root(), fs::perms(0755));
  give_to_nobody(drive.root());
  // The hello files and their directory stay the sysop's: read-only to the node.
  if (::geteuid() == 0) {
    for (const char* path : {"DISP", "DISP/HELLO1.BBS", "DISP/HELLO1.ASC"})
      ASSERT_EQ(::chown(drive.host(path).c_str(), 0, 0), 0);
  }
  fs::permissions(drive.host("DISP"), fs::perms(0555));
  for (const char* hello : {"DISP/HELLO1.BBS", "DISP/HELLO1.ASC"})
    fs::permissions(drive.host(hello), fs::perms(0444));
  const std::string bbs = drive.read("DISP/HELLO1.BBS"), asc = drive.read("DISP/HELLO1.ASC");
  const std::string users = drive.read("LIVECAT/VK-USER.STR");

  CapturedRun r = run({"GAMES", "A", "1"}, as.wrapper);
  expect_clean({"GAMES", "A", "1"}, r);
  EXPECT_NE(r.output.find("All Done!"), std::string::npos) << r.summary();
  EXPECT_EQ(drive.read("DISP/HELLO1.BBS"), bbs);
  EXPECT_EQ(drive.read("DISP/HELLO1.ASC"), asc);
  EXPECT_EQ(drive.read("LIVECAT/VK-USER.STR"), users + "ZED ZEBRA,1\r\n");
  EXPECT_NE(drive.read("LIVECAT/VELOTRAK.LOG").find("ZED ZEBRA"), std::string::npos);
  EXPECT_NE(drive.read("LIVECAT/GAMES.ASC").find("ZED ZEBRA"), std::string::npos);
  EXPECT_FALSE(drive.exists("LIVECAT/TEMP.VKM"));
  fs::permissions(drive.host("DISP"), fs::perms(0755));
}

}  // namespace
}  // namespace vk::testing
