// vk-menu: door-usage tracker and menu rewriter for multi-node boards.
#include <unistd.h>

#include <string>

#include "config/config_file.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/fault.h"
#include "run/dispatch.h"
#if __has_include("launch/launch_run.h")
#include "launch/launch_run.h"
#define VK_HAVE_LAUNCH 1
#endif
#if __has_include("stats/bulletin_run.h")
#include "stats/bulletin_run.h"
#define VK_HAVE_STATS 1
#endif
#if __has_include("config/editor.h") && __has_include("platform/keyboard.h")
#include "config/editor.h"
#include "platform/keyboard.h"
#define VK_HAVE_EDITOR 1
#endif

namespace {

std::string command_tail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

[[noreturn]] void not_built(const char* job) {
  throw vk::Fault(vk::kGeneralFailure, std::string(job) + " is not part of this build");
}

}  // namespace

int main(int argc, char** argv) {
  vk::Console console(vk::Console::detect(STDOUT_FILENO));
  vk::SystemClock clock;
  vk::Run run(console, clock, command_tail(argc, argv));

  vk::Jobs jobs;
  jobs.read_configuration = vk::read_configuration;
#ifdef VK_HAVE_LAUNCH
  jobs.launch = vk::launch_run;
#else
  jobs.launch = [](vk::Run&) { not_built("the door launch"); };
#endif
#ifdef VK_HAVE_STATS
  jobs.bulletins = [](vk::Run& r, const std::function<void()>& release) {
    vk::bulletin_run(r, release);
  };
#else
  jobs.bulletins = [](vk::Run&, const std::function<void()>&) { not_built("the bulletin run"); };
#endif
#ifdef VK_HAVE_EDITOR
  jobs.configure = [](vk::Run& r, std::string_view mode) {
    vk::TerminalKeyboard keyboard(r.console);
    vk::run_configuration(r, keyboard, mode);
  };
#else
  jobs.configure = [](vk::Run&, std::string_view) { not_built("the configuration editor"); };
#endif
  vk::run_program(run, jobs);
  return 0;
}
