// vk-menu: door-usage tracker and menu rewriter for multi-node boards.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "config/editor.h"
#include "help_text.h"
#include "launch/launch_run.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "report/report_run.h"
#include "run/command.h"
#include "run/dispatch.h"
#include "stats/bulletin_run.h"

namespace {

// Exit statuses: a launch always 0 (the door must start); any other job 1
// when it failed; 2 for a command line the program cannot read.
constexpr int kFailed = 1;
constexpr int kUsage = 2;

void say_error(const vk::Command& command, const std::string& text) {
  if (!command.options.quiet) std::fprintf(stderr, "vk-menu: %s\n", text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const vk::Command command =
      vk::read_command_line(std::vector<std::string>(argv + 1, argv + argc));
  switch (command.job) {
    case vk::Job::Help:
      std::fputs(kHelpText, stdout);
      return 0;
    case vk::Job::Version:
      std::printf("vk-menu %s\n", VK_VERSION_TEXT);
      return 0;
    case vk::Job::UsageError:
      say_error(command, command.usage_problem);
      if (!command.options.quiet) std::fprintf(stderr, "%s\n", vk::kUsageLine.data());
      return kUsage;
    default:
      break;
  }

  // Hosts run door scripts with the caller's connection as standard output:
  // --quiet keeps the run's screen and transcript from reaching the caller.
  // The report writes its own output and draws no screen.
  const bool quiet = command.options.quiet || command.job == vk::Job::Report;
  vk::Console console(quiet ? vk::ConsoleOutput::Silent : vk::Console::detect(STDOUT_FILENO),
                      STDOUT_FILENO, quiet ? -1 : STDERR_FILENO);
  vk::SystemClock clock;
  vk::Run run(console, clock, command);

  vk::Jobs jobs;
  jobs.read_configuration = vk::read_configuration;
  jobs.launch = vk::launch_run;
  jobs.bulletins = vk::bulletin_run;
  jobs.configure = vk::configure_on_terminal;
  jobs.check_terminal = vk::check_editor_terminal;
  jobs.report = [](vk::Run& r) {
    vk::read_configuration_unlocked(r);
    vk::report_run(r);
  };
  const vk::Outcome outcome = vk::run_program(run, jobs);

  if (command.job == vk::Job::Launch || command.job == vk::Job::SpecialLaunch) return 0;
  if (command.job == vk::Job::None) {
    say_error(command, "no command given");
    if (!command.options.quiet) std::fprintf(stderr, "%s\n", vk::kUsageLine.data());
    return kUsage;
  }
  if (!outcome.failed) return 0;
  if (outcome.reported) return kFailed;  // already said on standard error
  say_error(command, outcome.message.empty() ? outcome.reason
                     : outcome.reason.empty() || outcome.reason == outcome.message
                         ? outcome.message
                         : outcome.message + ": " + outcome.reason);
  return kFailed;
}
