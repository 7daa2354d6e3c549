#include "run/dispatch.h"

#include <cstdio>
#include <exception>
#include <new>

#include "platform/dos_path.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "platform/node_lock.h"
#include "run/screen.h"
#include "run/text.h"

namespace vk {

namespace {

// The run's way through the program; owns the node lock for the whole run.
class Dispatcher {
 public:
  Dispatcher(Run& run, const Jobs& jobs) : run_(run), jobs_(jobs) {}

  Outcome go() {
    try {
      dispatch();
    } catch (const Fault& fault) {
      if (fault.code() == kRefused)
        refuse(fault);
      else
        error_exit(fault);
    } catch (const std::bad_alloc&) {
      // Whatever a run meets (a file far larger than any it reads, memory
      // running out), it ends through the error exit: logged, cleaned up.
      error_exit(Fault(kTooLarge, "out of memory"));
    } catch (const std::exception& e) {
      error_exit(Fault(kGeneralFailure, std::string("unexpected failure: ") + e.what()));
    } catch (...) {
      error_exit(Fault(kGeneralFailure, "unexpected failure"));
    }
    run_.console.finish();
    return outcome_;
  }

 private:
  void dispatch() {
    if (jobs_.check_terminal && opens_editor()) jobs_.check_terminal(run_);
    run_.console.transcript(transcript_heading(run_.clock.now(), run_.command.text));
    title_banner(run_.console);
    switch (run_.command.job) {
      case Job::None:
        run_.console.set_colour(15, 1);
        run_.console.clear();
        say("Must evoke program with Command Line! - See Docs!");
        return;
      case Job::Upgrade:
        jobs_.configure(run_);
        return;
      case Job::ConfigureHome:
        if (!file_exists("WILDCAT.EXE")) {
          run_.console.set_colour(15, 1);
          run_.console.clear();
          say("Need to Start Configuration in Wildcat Home Directory.");
          say("WILDCAT files Not Found!  You can try using /O Config Option.");
          run_.pending_error =
              "Program needs to start from Home Directory for proper configuration";
          outcome_ = {true, run_.pending_error, "WILDCAT.EXE is not in the current directory"};
          clean_up();
          return;
        }
        configure();
        return;
      case Job::ConfigureHere:
        configure();
        return;
      case Job::Help:
      case Job::Version:
      case Job::UsageError:
        // Answered before a run starts; nothing of the board is touched.
        return;
      case Job::Launch:
      case Job::SpecialLaunch:
      case Job::PlainBulletins:
      case Job::Bulletins:
      case Job::ZeroCounts:
        normal_path();
        return;
    }
  }

  // /U, /O, and /C where it can start (elsewhere /C only says so).
  bool opens_editor() const {
    const Job job = run_.command.job;
    return job == Job::Upgrade || job == Job::ConfigureHere ||
           (job == Job::ConfigureHome && file_exists("WILDCAT.EXE"));
  }

  // A job that cannot be shown on this terminal has drawn and written
  // nothing (or gives up a screen the window no longer holds): the reason
  // goes to standard error, and into the error log only where the
  // configuration names a LiveCat directory, never the drive's root.
  void refuse(const Fault& fault) {
    outcome_ = {true, fault.what(), "", true};
    run_.console.abandon();
    run_.console.error_line(fault.what());
    if (trim(run_.config.livecat_dir).empty()) return;
    run_.pending_error = fault.what();
    try {
      append_error_log();
    } catch (const Fault& second) {
      run_.console.error_line("The error log could not be written: " + std::string(second.what()));
    }
  }

  void say(std::string_view line) {
    run_.console.print_line(line);
    run_.console.transcript(line);
  }

  void configure() {
    run_.console.clear();
    jobs_.configure(run_);
    run_.console.clear();
    title_banner(run_.console);
    after_configuration_instructions(run_.console);
  }

  void normal_path() {
    command_line_box(run_.console, run_.command.text);
    run_.status("Reading VK-MENU.CFG File");
    jobs_.read_configuration(run_);
    const Job job = run_.command.job;
    if (!run_.command.is_bulletin_job()) {
      lock_for_files();
      jobs_.launch(run_);
      run_.status("All Done!");
      clean_up();
      return;
    }

    // A bulletin job makes its opening pause before it takes the lock and
    // lets the lock go before its closing pause: launches on other nodes
    // wait only for its file work.
    jobs_.read_configuration(run_);
    if (job == Job::ZeroCounts) {
      run_.status("ZEROING out storage file");
      run_.wait(3);
    } else {
      run_.status("Adding Game Results to STAT File=" + run_.config.stat_file);
    }
    const LockHold hold{[this] { lock_for_files(); }, [this] { lock_.release(); }};
    jobs_.bulletins(run_, hold);
    lock_.release();
    run_.wait(4);
    run_.status("All Done!");
    clean_up();
  }

  void lock_for_files() {
    run_.status("Checking That Files Are Available");
    take_lock();
    if (lock_conflict_) fail(run_, "Excessive Retries Trying to Open Files- Aborting");
  }

  // Waits in line for the lock, woken as soon as the holder lets go, and
  // shows "Waiting : N" for each two seconds begun; after twenty seconds of
  // a lock that stays held, gives up.
  void take_lock() {
    Console& screen = run_.console;
    const std::string path = run_.livecat(kLockFile);
    const std::string line = run_.livecat(kLockQueueFile);
    auto taken = [&] {
      lock_.leave_line();
      screen.locate(4, 68);
      screen.set_colour(7, 0);
      screen.print(std::string(12, ' '));
    };
    // A run that finds nobody waiting tries at once and, when the lock is
    // free, writes nothing to the line; otherwise it queues behind them.
    if (!lock_.anyone_in_line(line) && lock_.try_take(path, kLockLine) == NodeLock::Attempt::Taken)
      return taken();
    lock_.join_line(line);
    const double start = run_.clock.seconds_since_midnight();
    int shown = 0;
    for (;;) {
      lock_.watch(path);
      if (lock_.first_in_line() && lock_.try_take(path, kLockLine) == NodeLock::Attempt::Taken)
        return taken();
      const double waited = seconds_since(start);
      while (shown < kLockWaitCounts && waited >= 2.0 * shown) {
        std::string waiting = "Waiting : " + std::to_string(++shown);
        screen.locate(4, 68);
        screen.print(waiting);
        screen.transcript(waiting);
      }
      if (waited >= 2.0 * kLockWaitCounts) break;
      lock_.wait_for_change(run_.clock, 2.0 * shown - waited);
    }
    lock_.leave_line();
    lock_conflict_ = true;
  }

  // Seconds since `start` on the run's clock, across midnight.
  double seconds_since(double start) {
    double now = run_.clock.seconds_since_midnight();
    return now >= start ? now - start : now + 86400 - start;
  }

  void error_exit(const Fault& fault) {
    outcome_ = {true, run_.pending_error, fault.what()};
    run_.console.bell();
    run_.console.bell();
    try {
      append_error_log();
    } catch (const Fault& second) {
      report("The error log could not be written: " + std::string(second.what()));
      report("ERROR >>> " + run_.pending_error);
    }
    if (fault.what() != run_.pending_error) report(std::string("Reason: ") + fault.what());
    if (lock_conflict_) return;  // the lock and the work file belong to the holder
    clean_up();
  }

  void append_error_log() {
    std::string path = run_.livecat(kErrorLog);
    std::string entry = error_log_entry(run_.pending_error, run_.clock.now());
    // Another node may be appending its own entry this very moment.
    for (int attempt = 1;; ++attempt) {
      try {
        File log = File::open(path, OpenMode::AppendExclusive);
        log.write(entry);
        log.close();
        return;
      } catch (const Fault& f) {
        if (f.code() != kSharingViolation || attempt == 50) throw;
        run_.clock.sleep(0.05);
      }
    }
  }

  // A message about the run's own failure, on the screen and in the transcript.
  void report(const std::string& line) {
    run_.console.locate(report_row_, 1);
    report_row_ = report_row_ < 13 ? report_row_ + 1 : 10;
    run_.console.set_colour(15, 0);
    run_.console.print_line(line.substr(0, 80));
    run_.console.transcript(line);
  }

  // Erases the work file and the lock file when this run holds the lock or
  // nobody does; never while another node's run holds it.
  void clean_up() {
    run_.console.locate(22, 1);
    try {
      std::string lock_path = run_.livecat(kLockFile);
      std::string work_path = run_.livecat(kWorkFile);
      if (!lock_.held()) {
        bool lock_there = false;
        try {
          lock_there = resolve_dos_path(lock_path).exists;
        } catch (const Fault&) {
        }
        if (!lock_there && !file_exists(work_path)) return;
        // Take the lock ourselves, so no node starts while we erase its work file.
        if (lock_.try_take(lock_path, kLockLine) != NodeLock::Attempt::Taken) return;
      }
      // The work file goes first: once the lock file is gone another node
      // may start and write a work file of its own.
      run_.pending_error = "Erasing Work File MenuWork.Txt";
      if (file_exists(work_path)) delete_file(work_path);
      run_.pending_error = "Erasing Lock File xxx.xxx";
      lock_.release();
    } catch (const Fault& fault) {
      report("Clean-up failed (" + run_.pending_error + "): " + fault.what());
    }
  }

  Run& run_;
  const Jobs& jobs_;
  NodeLock lock_;
  Outcome outcome_;
  bool lock_conflict_ = false;  // another node held the lock throughout the wait
  int report_row_ = 10;         // rows 10-13 lie between the status and command-line boxes
};

}  // namespace

std::string error_log_entry(std::string_view pending_error, const DateTime& when) {
  return "ERROR >>> " + std::string(pending_error) + "\r\n" + when.date_mmddyyyy() + " " +
         when.time_hhmmss() + "\r\n";
}

Outcome run_program(Run& run, const Jobs& jobs) {
  return Dispatcher(run, jobs).go();
}

std::string transcript_heading(const DateTime& when, std::string_view command_text) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "[%04d-%02d-%02d %02d:%02d:%02d]", when.year, when.month,
                when.day, when.hour, when.minute, when.second);
  return std::string(stamp) + " vk-menu " + std::string(command_text);
}

}  // namespace vk
