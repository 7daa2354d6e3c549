#include "tests/program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace vk::testing {

std::string vk_binary() {
  return VK_BINARY;
}

std::string faketime_library() {
  for (const char* path : {"/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
                           "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1",
                           "/usr/lib/faketime/libfaketime.so.1"})
    if (::access(path, R_OK) == 0) return path;
  throw std::runtime_error("libfaketime is missing: install the Debian package faketime");
}

ProgramRun run_vk(const std::vector<std::string>& args, const ProgramOptions& options) {
  std::vector<std::string> argv = {vk_binary()};
  argv.insert(argv.end(), args.begin(), args.end());

  // The run's environment: ours, with later settings replacing earlier ones.
  std::vector<std::string> settings;
  for (char** e = environ; *e; ++e) settings.push_back(*e);
  if (!options.faketime.empty()) {
    // The clock library is preloaded straight away (not through the faketime
    // wrapper) so that the run's own exit status, a kill included, comes back.
    settings.push_back("LD_PRELOAD=" + faketime_library());
    settings.push_back("FAKETIME=" + options.faketime);
    settings.push_back("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0");
  }
  settings.insert(settings.end(), options.env.begin(), options.env.end());
  std::vector<std::string> env;
  for (const std::string& s : settings) {
    std::string name = s.substr(0, s.find('='));
    std::erase_if(env, [&](const std::string& e) { return e.substr(0, e.find('=')) == name; });
    env.push_back(s);
  }

  int out[2], in[2];
  if (::pipe(out) != 0 || ::pipe(in) != 0) throw std::runtime_error("pipe");
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::close(in[1]);
    ::close(out[0]);
    if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0) _exit(126);
    std::vector<char*> cargv, cenv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    for (auto& e : env) cenv.push_back(e.data());
    cenv.push_back(nullptr);
    ::execve(cargv[0], cargv.data(), cenv.data());
    _exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  if (!options.input.empty()) {
    ssize_t ignored = ::write(in[1], options.input.data(), options.input.size());
    (void)ignored;
  }
  ::close(in[1]);
  ProgramRun result;
  char buf[4096];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) result.output.append(buf, n);
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace vk::testing
