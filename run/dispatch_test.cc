/*
 * Runs run_program end to end on a scratch drive, with a fake clock, a silent console and jobs
 * that only append their names to `ran`. Each test then checks what the run left behind: which job
 * ran, the lock, work and error-log files, console rows, bells and seconds slept. The refusal
 * tests give the console a pipe as its error stream and read back what was written to it.
 */
#include "run/dispatch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "config/config_file.h"
#include "platform/fault.h"
#include "platform/node_lock.h"
#include "tests/scratch.h"

namespace vk {
namespace {

// A board whose configuration names C:\LC as the LiveCat directory, and jobs
// that only record that they ran.
class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string cfg;
    for (int n = 1; n <= 15; ++n) cfg += (n == 11 ? "C:\\LC" : "x") + std::string("\r\n");
    drive.write("VK-MENU.CFG", cfg);
    drive.mkdir("LC");
    jobs.read_configuration = read_configuration;
    jobs.launch = [this](vk::Run&) { ran += "launch;"; };
    // Takes and lets go of the lock as a bulletin job must, so the lock-file checks below cover
    // bulletin tails too.
    jobs.bulletins = [this](vk::Run&, const LockHold& lock) {
      lock.take();
      ran += "bulletins;";
      lock.release();
    };
    jobs.configure = [this](vk::Run& r) {
      ran += r.command.job == Job::Upgrade ? "configure UPDATE;" : "configure ;";
    };
  }

  vk::Run& start(const std::string& tail) {
    // Each start builds a fresh Run from the tail, but the console and clock are shared, so bells
    // and seconds slept add up across starts in one test.
    run = std::make_unique<vk::Run>(console, clock, tail);
    run_program(*run, jobs);
    return *run;
  }

  testing::ScratchDrive drive;
  Console console{ConsoleOutput::Silent};
  FakeClock clock{{2026, 12, 12, 10, 30, 0}};
  Jobs jobs;
  std::string ran;
  std::unique_ptr<vk::Run> run;
};

TEST_F(DispatchTest, PicksTheJobByTheTail) {
  struct Case {
    const char* tail;
    const char* job;
  } cases[] = {
      {"/A", "bulletins;"},
      {"/b", "bulletins;"},
      {"/A ", "launch;"},
      {"/ZERO", "bulletins;"},
      {"/zero", "bulletins;"},
      {"/ZEROS", "launch;"},
      {"space a 3", "launch;"},
      {"/U", "configure UPDATE;"},
      {"/o", "configure ;"},
      {"  /o", "configure ;"},
      {"/C", ""},  // no WILDCAT.EXE here
  };
  // Only exact switches, in either case, pick a bulletin job: "/A " and "/ZEROS" are launched as
  // ordinary commands, while blanks before /o are skipped. No case may leave the lock file behind.
  for (const Case& c : cases) {
    ran.clear();
    start(c.tail);
    EXPECT_EQ(ran, c.job) << c.tail;
    EXPECT_FALSE(drive.exists("LC/XXX.XXX")) << c.tail;
  }
  drive.write("WILDCAT.EXE", "");
  ran.clear();
  start("/c");
  EXPECT_EQ(ran, "configure ;");
}

TEST_F(DispatchTest, EmptyTailShowsTheMessageAndLogsNothing) {
  // A tail of blanks is Job::None: the message follows a cleared screen, and no job or error exit
  // runs.
  start("   ");
  EXPECT_EQ(ran, "");
  EXPECT_NE(console.row_text(1).find("Must evoke program with Command Line! - See Docs!"),
            std::string::npos);
  EXPECT_FALSE(drive.exists("VK-MENU.ERR"));
}

TEST_F(DispatchTest, NormalFinishErasesLockAndWorkFile) {
  jobs.launch = [this](vk::Run& r) {
    EXPECT_TRUE(drive.exists("LC/XXX.XXX"));
    drive.write("LC/MenuWork.txt", "work");
    r.status("Making Menu for SPACE");
  };
  start("SPACE A 1");
  EXPECT_FALSE(drive.exists("LC/XXX.XXX"));
  EXPECT_FALSE(drive.exists("LC/MenuWork.txt"));
  EXPECT_NE(console.row_text(7).find("All Done!"), std::string::npos);
  EXPECT_FALSE(drive.exists("LC/VK-MENU.ERR"));
}

TEST_F(DispatchTest, FaultTakesTheErrorExitWithThePendingMessage) {
  jobs.launch = [](vk::Run& r) {
    r.status("Comparing Storage File To Work File");
    throw Fault(kReadPastEnd, "read past the end");
  };
  // Both entries stay, so the log is appended to. Each holds the status message pending when the
  // fault came, not the fault's text, and each error exit rings twice: four bells.
  start("SPACE A 1");
  start("SPACE A 1");
  EXPECT_EQ(drive.read("LC/VK-MENU.ERR"),
            "ERROR >>> Comparing Storage File To Work File\r\n12-12-2026 10:30:00\r\n"
            "ERROR >>> Comparing Storage File To Work File\r\n12-12-2026 10:30:00\r\n");
  EXPECT_FALSE(drive.exists("LC/XXX.XXX"));
  EXPECT_EQ(console.bells(), 4);
}

TEST_F(DispatchTest, MissingConfigurationLogsInTheDriveRoot) {
  drive.mkdir("BOARD");
  std::filesystem::current_path(drive.host("BOARD"));
  // With no VK-MENU.CFG here the LiveCat setting stays empty, so Run::livecat gives "\VK-MENU.ERR"
  // in the drive's root.
  start("/A");
  EXPECT_EQ(drive.read("VK-MENU.ERR"),
            "ERROR >>> VK-MENU.CFG file missing or data wrong in file - Start Program with "
            "VK-MENU /C to Cfg\r\n12-12-2026 10:30:00\r\n");
  EXPECT_EQ(ran, "");
}

TEST_F(DispatchTest, LockHeldByAnotherNodeGivesUpAfterTenTries) {
  NodeLock other;
  ASSERT_EQ(other.try_take("C:\\LC\\xxx.xxx", "Dummy Lock File for VK-MENU"),
            NodeLock::Attempt::Taken);
  drive.write("LC/MenuWork.txt", "theirs");
  // Ten "Waiting" counts two seconds apart make 20 seconds on the fake clock, which also moves the
  // log's stamp to 10:30:20. Because the lock never came, the error exit leaves the holder's lock
  // and work file alone.
  start("SPACE A 1");
  EXPECT_EQ(ran, "");
  EXPECT_EQ(clock.slept(), 20);
  EXPECT_NE(console.row_text(4).find("Waiting : 10"), std::string::npos);
  EXPECT_EQ(
      drive.read("LC/VK-MENU.ERR"),
      "ERROR >>> Excessive Retries Trying to Open Files- Aborting\r\n12-12-2026 10:30:20\r\n");
  EXPECT_TRUE(drive.exists("LC/XXX.XXX"));
  EXPECT_EQ(drive.read("LC/MenuWork.txt"), "theirs");
}

TEST_F(DispatchTest, LockLeftByADeadRunDoesNotDelayTheNext) {
  // A lock file that no live NodeLock holds is taken at once, without any sleep.
  drive.write("LC/xxx.xxx", "Dummy Lock File for VK-MENU\r\n");
  start("SPACE A 1");
  EXPECT_EQ(ran, "launch;");
  EXPECT_EQ(clock.slept(), 0);
  EXPECT_FALSE(drive.exists("LC/xxx.xxx"));
}

TEST_F(DispatchTest, FaultWhileWritingTheLogDoesNotLoop) {
  std::string cfg;
  // With no such directory the run fails before launching, and writing the log fails too; that
  // second fault is only shown on the console and does not restart the error exit.
  for (int n = 1; n <= 15; ++n) cfg += (n == 11 ? "C:\\NOWHERE" : "x") + std::string("\r\n");
  drive.write("VK-MENU.CFG", cfg);
  start("SPACE A 1");  // the lock directory is missing, and so is the log's
  EXPECT_EQ(ran, "");
  bool shown = false;
  for (int r = 1; r <= 25; ++r)
    shown |= console.row_text(r).find("The error log could not be written") != std::string::npos;
  EXPECT_TRUE(shown);
}

TEST_F(DispatchTest, BulletinJobsWaitAndReleaseTheLock) {
  // /ZERO pauses 3 seconds before its file work and 4 after, and /A only 4 after; the count is
  // cumulative, so 7 and then 11.
  start("/ZERO");
  EXPECT_EQ(clock.slept(), 7);
  start("/A");
  EXPECT_EQ(clock.slept(), 11);
  EXPECT_FALSE(drive.exists("LC/XXX.XXX"));
}

TEST_F(DispatchTest, BulletinJobsHoldTheLockOnlyForTheirFileWork) {
  for (const char* tail : {"/A", "/B", "/ZERO"}) {
    std::string seen;
    // A second NodeLock probes the lock and lets go at once, so the job's own take is never
    // blocked by it.
    auto look = [&](const char* when) {
      NodeLock other;
      bool free = other.try_take("C:\\LC\\xxx.xxx", "x") == NodeLock::Attempt::Taken;
      other.release();
      seen += std::string(when) + (free ? " free;" : " held;");
    };
    jobs.bulletins = [&](vk::Run& r, const LockHold& lock) {
      r.wait(2);
      look("pause");
      lock.take();
      look("files");
      lock.release();
      look("after");
    };
    start(tail);
    EXPECT_EQ(seen, "pause free;files held;after free;") << tail;
  }
}

TEST_F(DispatchTest, ABulletinJobMeetingAHeldLockGivesUpAfterItsPause) {
  NodeLock other;
  ASSERT_EQ(other.try_take("C:\\LC\\xxx.xxx", "Dummy Lock File for VK-MENU"),
            NodeLock::Attempt::Taken);
  // 22 seconds: the job's 2-second pause, then the full 20-second wait. The failure is thrown out
  // of lock.take, so "files;" is never recorded.
  jobs.bulletins = [this](vk::Run& r, const LockHold& lock) {
    r.wait(2);
    lock.take();
    ran += "files;";
  };
  start("/B");
  EXPECT_EQ(ran, "");
  EXPECT_EQ(clock.slept(), 22);
  EXPECT_EQ(
      drive.read("LC/VK-MENU.ERR"),
      "ERROR >>> Excessive Retries Trying to Open Files- Aborting\r\n12-12-2026 10:30:22\r\n");
  EXPECT_TRUE(drive.exists("LC/XXX.XXX"));
}

// A job that cannot be shown on this terminal: nothing is drawn or run, the
// reason goes to standard error, and into the error log only where the
// configuration names a LiveCat directory.
TEST_F(DispatchTest, ARefusedJobSaysWhyOnStandardErrorOnly) {
  const std::string why = "The configuration editor needs a terminal of at least 80x24";
  const struct {
    const char* tail;
    const char* livecat;  // what the check found in the configuration
    bool checked, logged;
  } cases[] = {
      {"/O", "C:\\LC", true, true},
      {"/U", "C:\\LC", true, true},
      {"/O", "", true, false},         // no configuration: no log, not even at the drive root
      {"/O", "   ", true, false},      // a blank LiveCat line names no directory
      {"/C", "C:\\LC", false, false},  // no WILDCAT.EXE: /C only says so
      {"SPACE A 1", "C:\\LC", false, false},
  };
  for (const auto& c : cases) {
    // The read end is non-blocking so that a case writing nothing to standard error reads no bytes
    // instead of hanging.
    int err[2];
    ASSERT_EQ(::pipe(err), 0);
    ::fcntl(err[0], F_SETFL, O_NONBLOCK);
    std::filesystem::remove(drive.host("LC/VK-MENU.ERR"));
    ran.clear();
    bool checked = false;
    // Nothing reads the configuration before the check, so the check sets the LiveCat directory
    // that the refusal consults before logging.
    jobs.check_terminal = [&](vk::Run& r) {
      checked = true;
      r.config.livecat_dir = c.livecat;
      throw Fault(kRefused, why);
    };
    Console screen(ConsoleOutput::Silent, 1, err[1]);
    vk::Run refused(screen, clock, c.tail);
    run_program(refused, jobs);
    ::close(err[1]);
    char buf[512];
    ssize_t n = ::read(err[0], buf, sizeof buf);
    ::close(err[0]);
    std::string said = n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
    EXPECT_EQ(checked, c.checked) << c.tail << " " << c.livecat;
    if (!c.checked) continue;
    EXPECT_EQ(said, why + "\n") << c.tail << " " << c.livecat;
    EXPECT_EQ(ran, "") << c.tail;
    EXPECT_EQ(screen.row_text(2), std::string(80, ' ')) << "no title banner";
    EXPECT_EQ(screen.bells(), 0);
    EXPECT_EQ(drive.exists("LC/VK-MENU.ERR"), c.logged) << c.tail << " " << c.livecat;
    if (c.logged) {
      EXPECT_EQ(drive.read("LC/VK-MENU.ERR"), "ERROR >>> " + why + "\r\n12-12-2026 10:30:00\r\n");
    }
    // An empty or blank LiveCat setting never sends a refusal's log to the drive's root.
    EXPECT_FALSE(drive.exists("VK-MENU.ERR"));
  }
  drive.write("WILDCAT.EXE", "");
  bool checked = false;
  jobs.check_terminal = [&](vk::Run&) { checked = true; };
  ran.clear();
  start("/C");
  EXPECT_TRUE(checked);
  EXPECT_EQ(ran, "configure ;");
}

TEST_F(DispatchTest, AJobRefusedOnTheWayGivesUpTheScreenWithoutTheErrorExit) {
  // The editor has drawn and then refuses: the refusal path, not the error exit, handles it. So
  // there are no bells and no "Reason" line, and the log gets the fault's text as the pending
  // message.
  jobs.configure = [](vk::Run& r) {
    r.console.print("the settings screen");
    throw Fault(kRefused, "the window is too small now");
  };
  int err[2];
  ASSERT_EQ(::pipe(err), 0);
  ::fcntl(err[0], F_SETFL, O_NONBLOCK);
  Console screen(ConsoleOutput::Silent, 1, err[1]);
  vk::Run refused(screen, clock, "/O");
  refused.config.livecat_dir = "C:\\LC";
  run_program(refused, jobs);
  ::close(err[1]);
  char buf[512];
  ssize_t n = ::read(err[0], buf, sizeof buf);
  ::close(err[0]);
  EXPECT_EQ(std::string(buf, n > 0 ? static_cast<size_t>(n) : 0), "the window is too small now\n");
  EXPECT_EQ(screen.bells(), 0);
  EXPECT_EQ(drive.read("LC/VK-MENU.ERR"),
            "ERROR >>> the window is too small now\r\n12-12-2026 10:30:00\r\n");
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(screen.row_text(r).find("Reason"), std::string::npos);
}

}  // namespace
}  // namespace vk
