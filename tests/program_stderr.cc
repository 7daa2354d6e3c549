#include "tests/program_stderr.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "run/command.h"

extern char** environ;

namespace vk::testing {

namespace {

// Our environment with the run's settings; a later setting replaces an earlier one.
std::vector<std::string> run_environment(const ProgramOptions& options, bool preload) {
  std::vector<std::string> settings;
  for (char** e = environ; *e; ++e) settings.push_back(*e);
  if (!options.faketime.empty()) {
    if (preload) settings.push_back("LD_PRELOAD=" + faketime_library());
    settings.push_back("FAKETIME=" + options.faketime);
  }
  // The preloaded clock library needs the link-order check off. Leak checks
  // stay off as in the rest of the suite: they need ptrace, which containers
  // may forbid, and a one-shot run frees everything at its exit anyway.
  settings.push_back("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0");
  settings.insert(settings.end(), options.env.begin(), options.env.end());
  std::vector<std::string> env;
  for (const std::string& s : settings) {
    std::string name = s.substr(0, s.find('='));
    std::erase_if(env, [&](const std::string& e) { return e.substr(0, e.find('=')) == name; });
    env.push_back(s);
  }
  return env;
}

std::vector<char*> c_strings(std::vector<std::string>& words) {
  std::vector<char*> out;
  for (std::string& w : words) out.push_back(w.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

bool CapturedRun::sanitizer_report() const {
  for (const std::string* s : {&output, &errors})
    for (const char* mark :
         {"runtime error", "AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer"})
      if (s->find(mark) != std::string::npos) return true;
  return false;
}

std::string CapturedRun::summary() const {
  return "exit " + std::to_string(exit_code) + (timed_out ? " (timed out)" : "") +
         "\n--- stdout ---\n" + output.substr(0, 4000) + "\n--- stderr ---\n" +
         errors.substr(0, 4000);
}

int expected_exit_status(const std::vector<std::string>& args, const CapturedRun& run) {
  switch (read_command_line(args).job) {
    case Job::Launch:
    case Job::SpecialLaunch:
    case Job::Help:
    case Job::Version:
      return 0;
    case Job::None:
    case Job::UsageError:
      return 2;
    default:
      return run.output.find("All Done!") != std::string::npos ? 0 : 1;
  }
}

bool on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t from = 0; from <= dirs.size();) {
    size_t colon = dirs.find(':', from);
    if (colon == std::string::npos) colon = dirs.size();
    std::string candidate = dirs.substr(from, colon - from) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    from = colon + 1;
  }
  return false;
}

CapturedRun run_vk_captured(const std::vector<std::string>& args, const CaptureOptions& options) {
  std::vector<std::string> argv = options.wrapper;
  // Behind a wrapper only the program itself gets the clock library: one
  // preloaded into setpriv would leave its shared clock to root alone.
  const bool wrapped = !options.wrapper.empty();
  if (wrapped && !options.program.faketime.empty())
    argv.insert(argv.end(), {"env", "LD_PRELOAD=" + faketime_library()});
  argv.push_back(vk_binary());
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> env = run_environment(options.program, !wrapped);

  int out[2], err[2], in[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0 || ::pipe(in) != 0) throw std::runtime_error("pipe");
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    ::setpgid(0, 0);  // its own group, so a hung run dies with all it started
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
    if (!options.program.cwd.empty() && ::chdir(options.program.cwd.c_str()) != 0) _exit(126);
    std::vector<char*> cargv = c_strings(argv), cenv = c_strings(env);
    ::execvpe(cargv[0], cargv.data(), cenv.data());
    _exit(127);
  }
  ::setpgid(pid, pid);
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  if (!options.program.input.empty()) {
    ssize_t ignored = ::write(in[1], options.program.input.data(), options.program.input.size());
    (void)ignored;
  }
  ::close(in[1]);

  CapturedRun result;
  auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(options.time_limit_seconds);
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.output, &result.errors};
  int open_streams = 2;
  while (open_streams > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) {
      result.timed_out = true;
      ::kill(-pid, SIGKILL);
      break;
    }
    if (::poll(fds, 2, static_cast<int>(left)) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[8192];
      ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<size_t>(n));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open_streams;
      }
    }
  }
  for (const pollfd& p : fds)
    if (p.fd >= 0) ::close(p.fd);
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // The clock library keeps a shared-memory pair per process and erases it
  // at exit; a run killed by a signal (a node reset) leaves it behind.
  if (WIFSIGNALED(status) && !options.program.faketime.empty())
    for (const char* name : {"/dev/shm/faketime_shm_", "/dev/shm/sem.faketime_sem_"})
      ::unlink((name + std::to_string(pid)).c_str());
  return result;
}

}  // namespace vk::testing
