// vk-menu: door-usage tracker and menu rewriter for multi-node boards.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "config/config_file.h"
#include "config/editor.h"
#include "help_text.h"
#include "launch/launch_run.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "run/dispatch.h"
#include "stats/bulletin_run.h"

namespace {

// The command tail DOS would have handed over: the arguments joined by blanks.
std::string command_tail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

}  // namespace

int main(int argc, char** argv) {
  // Neither word is a menu name, so no door launch ever meets them.
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kHelpText, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("vk-menu %s\n", VK_VERSION_TEXT);
    return 0;
  }
  vk::Console console(vk::Console::detect(STDOUT_FILENO));
  vk::SystemClock clock;
  vk::Run run(console, clock, command_tail(argc, argv));

  vk::Jobs jobs;
  jobs.read_configuration = vk::read_configuration;
  jobs.launch = vk::launch_run;
  jobs.bulletins = vk::bulletin_run;
  jobs.configure = vk::configure_on_terminal;
  jobs.check_terminal = vk::check_editor_terminal;
  vk::run_program(run, jobs);
  return 0;
}
