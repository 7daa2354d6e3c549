// One run of the program: start-up, the dispatch on the command tail, the
// node lock, and the two ways a run ends (normal finish or error exit).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "run/run.h"

namespace vk {

// The node lock as a bulletin job holds it. `take` waits in line for the
// lock, showing "Waiting : N"; a lock that stays held ends the run through
// the error exit. `release` lets it go.
struct LockHold {
  std::function<void()> take;
  std::function<void()> release;
};

// The jobs a run hands over to. Each returns normally when its work is done
// and throws Fault when it fails.
struct Jobs {
  std::function<void(Run&)> read_configuration;
  std::function<void(Run&)> launch;
  // /A, /B and /ZERO: called without the node lock, which the job takes
  // through `lock` after its opening pause and lets go when its file work
  // is done.
  std::function<void(Run&, const LockHold& lock)> bulletins;
  // /C, /O or /U, as run.command says.
  std::function<void(Run&)> configure;
  // Called for /C, /O and /U before anything is drawn; throws Fault with
  // kRefused when the editor cannot be shown here. May be left empty.
  std::function<void(Run&)> check_terminal;
};

inline constexpr std::string_view kLockFile = "xxx.xxx";
inline constexpr std::string_view kLockLine = "Dummy Lock File for VK-MENU";
// The line of runs waiting for the lock; it stays in place between runs.
inline constexpr std::string_view kLockQueueFile = "xxx.que";
// "Waiting : N" counts two seconds each; the tenth ends the wait.
inline constexpr int kLockWaitCounts = 10;
inline constexpr std::string_view kWorkFile = "MenuWork.txt";
inline constexpr std::string_view kErrorLog = "VK-MENU.ERR";

// How a run ended: through the normal finish, or through the error exit (or
// a refusal such as /C outside the home directory) with the message the
// error log received and the fault's own reason.
struct Outcome {
  bool failed = false;
  std::string message;
  std::string reason;
  bool reported = false;  // already said on standard error
};

// Does the whole run for run.command. Never throws: a fault takes the error
// exit, and a fault during the error exit or the clean-up is shown on the
// console instead of starting either again. The transcript starts with the
// date, the time and the command.
Outcome run_program(Run& run, const Jobs& jobs);

// The first line of every transcript: "[YYYY-MM-DD HH:MM:SS] vk-menu " and
// the command line.
std::string transcript_heading(const DateTime& when, std::string_view command_text);

// The two lines the error exit appends to VK-MENU.ERR.
std::string error_log_entry(std::string_view pending_error, const DateTime& when);

}  // namespace vk
