/*
 * Implements the Run's helpers and the retrying file calls. status both draws the status box and
 * records its message as the pending error, which a later fault's error exit logs. retrying
 * repeats a file operation only on sharing violations, sleeping on the run's clock between tries.
 */
#include "run/run.h"

#include <utility>

#include "platform/fault.h"
#include "run/screen.h"
#include "run/text.h"

namespace vk {

std::string Config::node_path(long n) const {
  if (n < 1 || n >= static_cast<long>(node_paths.size())) return "";
  return node_paths[static_cast<size_t>(n)];
}

Run::Run(Console& console_, Clock& clock_, std::string_view command_tail)
    : console(console_), clock(clock_), command(read_command(command_tail)) {}

Run::Run(Console& console_, Clock& clock_, Command command_)
    : console(console_), clock(clock_), command(std::move(command_)) {}

std::string Run::livecat(std::string_view name) const {
  return config.livecat_dir + "\\" + std::string(name);
}

void Run::status(std::string_view message) {
  pending_error = std::string(message);
  status_box(console, message);
}

void Run::wait(int seconds) {
  console.flush();
  timed_wait(clock, seconds);
}

std::string Run::today() const {
  return clock.now().date_mmddyyyy();
}

namespace {

// Forty looks, 50 ms apart: two seconds.
constexpr int kConflictRetries = 40;
constexpr double kConflictRetryStep = 0.05;

template <class Attempt>
auto retrying(const Run& run, const Attempt& attempt) {
  // Retries 0 to 40 give up to 41 attempts with 40 sleeps of 0.05 s, two seconds in all; any other
  // fault is rethrown at once.
  for (int retry = 0;; ++retry) {
    try {
      return attempt();
    } catch (const Fault& f) {
      if (f.code() != kSharingViolation || retry == kConflictRetries) throw;
    }
    run.clock.sleep(kConflictRetryStep);
  }
}

}  // namespace

File open_retrying(const Run& run, std::string_view dos_path, OpenMode mode,
                   std::int64_t max_bytes) {
  return retrying(run, [&] { return File::open(dos_path, mode, max_bytes); });
}

void replace_retrying(const Run& run, std::string_view dos_path, std::string_view bytes) {
  retrying(run, [&] { replace_file(dos_path, bytes); });
}

// status comes first, so the pending error equals the fault's text and the error exit adds no
// "Reason" line.
void fail(Run& run, std::string_view message) {
  run.status(message);
  throw Fault(kBadArgument, std::string(message));
}

}  // namespace vk
