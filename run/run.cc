#include "run/run.h"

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

void fail(Run& run, std::string_view message) {
  run.status(message);
  throw Fault(kBadArgument, std::string(message));
}

}  // namespace vk
