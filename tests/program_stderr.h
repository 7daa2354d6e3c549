// Runs the real vk-menu binary with both output streams captured, a time
// limit, and optionally behind a wrapper command (unshare, setpriv), for the
// tests that look for sanitizer reports, hangs and outside faults.
#pragma once

#include <string>
#include <vector>

#include "tests/program.h"

namespace vk::testing {

struct CapturedRun {
  int exit_code = -1;
  bool timed_out = false;  // killed after the time limit
  std::string output;      // standard output: the run's transcript
  std::string errors;      // standard error: sanitizer reports land here

  // True when a sanitizer reported anything, on either stream.
  bool sanitizer_report() const;
  // What a failed assertion shows about the run.
  std::string summary() const;
};

// The exit status a run of `args` must end with, told from its output: a
// launch 0 whatever happened (the door must start); a switch 0 when it
// finished ("All Done!", or the editor's end), 1 when it failed; a command
// line with no command 2.
int expected_exit_status(const std::vector<std::string>& args, const CapturedRun& run);

struct CaptureOptions {
  ProgramOptions program;
  // Words put before the binary's path, e.g. {"setpriv", "--reuid=65534", ...};
  // the first is looked up on PATH. Empty: the binary is started directly.
  std::vector<std::string> wrapper;
  int time_limit_seconds = 120;
};

// Runs VK_BINARY with `args` and waits for it, or kills its whole process
// group once the time limit has passed.
CapturedRun run_vk_captured(const std::vector<std::string>& args, const CaptureOptions& options);

// True when `program` (e.g. "setpriv") is found on PATH.
bool on_path(const std::string& program);

}  // namespace vk::testing
