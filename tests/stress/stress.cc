// vk-stress: many nodes launching doors at once against one board.
//
//   vk-stress VK-MENU-BINARY [--nodes N] [--launches N] [--bulletins N]
//             [--plain-bulletins N] [--speed N] [--keep|--discard]
//
// Starts N node processes that each make a number of door launches through
// two menus ("GAMES A 12"), while a sysop's event process runs /B and /A
// bulletin jobs in the middle of them and a reader process reads every
// display and storage file. Every run that does not end cleanly is a
// failure and is named: a launch that did not end with "All Done!", or whose
// output shows an error; a bulletin run that exited non-zero. Afterwards it
// checks that every finished launch was counted exactly once everywhere,
// that the reader never saw a partial file and that nothing temporary was
// left behind, and prints the launches' wall times. The exit status is 1
// when anything failed, was lost, torn or left behind.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/stress/board.h"

namespace fs = std::filesystem;
using namespace vk::stress;

namespace {

constexpr const char* kUsage =
    "usage: vk-stress VK-MENU-BINARY [--nodes N] [--launches N] [--bulletins N]\n"
    "                 [--plain-bulletins N] [--speed N] [--keep|--discard]\n"
    "  defaults: 15 nodes x 50 launches, 4 /B and 2 /A runs, --speed 10\n"
    "  --speed N: the runs' clock (their pauses and lock waits) N times as fast (libfaketime;\n"
    "  1 is the real clock); wall times are measured on the real clock\n";

struct Options {
  std::string binary;
  int nodes = 15, launches = 50, bulletins = 4, plain_bulletins = 2;
  int speed = 10;        // the runs' clock (their pauses, their waits) runs this much faster
  int time_limit = 300;  // seconds of wall time before a run is taken for hung and killed
  bool keep = false;     // keep the board even when all went well
  bool discard = false;  // remove the board even when something failed
};

std::string g_root;

double now_seconds() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct RunResult {
  int status = 0;      // as waitpid gives it
  bool hung = false;   // killed after the time limit
  double seconds = 0;  // wall time from start to end of the process
  std::string output;  // standard output and standard error together
};

// Runs one vk-menu, its clock sped up, and measures its wall time.
RunResult run_vk(const Options& o, const std::vector<std::string>& args) {
  RunResult r;
  int out[2];
  if (::pipe(out) != 0) {
    r.output = "the stress tool could not make a pipe";
    r.status = -1;
    return r;
  }
  const double start = now_seconds();
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    ::close(out[0]);
    ::close(out[1]);
    if (::chdir(g_root.c_str()) != 0) _exit(126);
    ::setenv("VKMENU_DRIVE_C", g_root.c_str(), 1);
    ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
    if (o.speed > 1) {
      // The clock library goes straight into the run (the faketime wrapper
      // leaves shared-memory clocks behind when its child is killed).
      for (const char* lib : {"/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
                              "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1"})
        if (::access(lib, R_OK) == 0) ::setenv("LD_PRELOAD", lib, 1);
      ::setenv("FAKETIME", ("+0 x" + std::to_string(o.speed)).c_str(), 1);
    }
    std::vector<std::string> argv = {o.binary};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> c;
    for (auto& a : argv) c.push_back(a.data());
    c.push_back(nullptr);
    ::execv(c[0], c.data());
    _exit(127);
  }
  ::close(out[1]);
  char buf[4096];
  for (;;) {
    const double left = start + o.time_limit - now_seconds();
    pollfd p{out[0], POLLIN, 0};
    if (left <= 0 || ::poll(&p, 1, static_cast<int>(left * 1000) + 1) == 0) {
      ::kill(pid, SIGKILL);
      r.hung = true;
      break;
    }
    ssize_t n = ::read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    r.output.append(buf, static_cast<size_t>(n));
  }
  ::close(out[0]);
  ::waitpid(pid, &r.status, 0);
  r.seconds = now_seconds() - start;
  return r;
}

// The line of `text` around `at`, without its line end.
std::string line_at(const std::string& text, size_t at) {
  size_t begin = text.rfind('\n', at);
  begin = begin == std::string::npos ? 0 : begin + 1;
  size_t end = text.find('\n', at);
  std::string line = text.substr(begin, end == std::string::npos ? end : end - begin);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

// The last `n` lines of `text` that hold anything, joined by " / ".
std::string last_lines(const std::string& text, int n) {
  std::vector<std::string> lines;
  for (size_t end = text.size(); end > 0 && static_cast<int>(lines.size()) < n;) {
    size_t at = text.find_last_not_of("\r\n ", end - 1);
    if (at == std::string::npos) break;
    lines.insert(lines.begin(), line_at(text, at));
    size_t begin = text.rfind('\n', at);
    end = begin == std::string::npos ? 0 : begin;
  }
  std::string joined;
  for (const std::string& line : lines) joined += (joined.empty() ? "" : " / ") + line;
  return joined.empty() ? "(no output)" : joined;
}

// What went wrong in a run, or "" when it ended cleanly. A launch exits 0
// whatever happens, so its output tells; a bulletin run's exit status does too.
std::string failure_of(const RunResult& r) {
  if (r.status == -1) return r.output;
  if (r.hung) return "still running after the time limit, killed";
  if (WIFSIGNALED(r.status)) return "killed by signal " + std::to_string(WTERMSIG(r.status));
  for (const char* mark : {"runtime error", "AddressSanitizer", "LeakSanitizer"}) {
    size_t at = r.output.find(mark);
    if (at != std::string::npos) return line_at(r.output, at);
  }
  const int code = WEXITSTATUS(r.status);
  bool failed = code != 0 || r.output.find("All Done!") == std::string::npos;
  for (const char* mark : {"ERROR >>>", "Excessive Retries", "CONFLICT", "Reason: "})
    failed = failed || r.output.find(mark) != std::string::npos;
  if (!failed) return "";
  return (code ? "exit status " + std::to_string(code) + ": " : "") + last_lines(r.output, 2);
}

// One result line: "ok|fail <what> <microseconds> <error text>".
std::string result_line(const std::string& what, const RunResult& r) {
  std::string error = failure_of(r);
  for (char& c : error)
    if (c == '\n' || c == '\r') c = ' ';
  return std::string(error.empty() ? "ok " : "fail ") + what + " " +
         std::to_string(static_cast<long>(r.seconds * 1e6)) + " " + error + "\n";
}

// One node: launches doors in turn, tells the event process after each
// launch (one byte on `progress`), and writes a result line per launch.
void node_process(const Options& o, int node, int progress) {
  std::string results;
  const auto& doors = board_doors();
  for (int k = 0; k < o.launches; ++k) {
    size_t d = static_cast<size_t>(node * 5 + k * 3) % doors.size();
    RunResult r = run_vk(o, {doors[d].menu, std::string(1, doors[d].letter), std::to_string(node)});
    results += result_line(std::to_string(d), r);
    if (::write(progress, "+", 1) != 1) std::perror("vk-stress: telling the event");
  }
  write_file(g_root + "/RESULTS/" + std::to_string(node), results);
}

// The sysop's event: runs the /B and /A jobs spread over the launches, the
// i-th of T once i/(T+1) of all launches have been made; /A runs fall
// evenly among the /B runs.
void event_process(const Options& o, int progress) {
  const long total = static_cast<long>(o.nodes) * o.launches;
  const int runs = o.bulletins + o.plain_bulletins;
  long done = 0;
  bool open = true;
  auto wait_for = [&](long launches) {
    char buf[256];
    while (open && done < launches) {
      ssize_t n = ::read(progress, buf, sizeof buf);
      if (n <= 0)
        open = false;
      else
        done += n;
    }
  };
  std::string results;
  for (int i = 0; i < runs; ++i) {
    wait_for(total * (i + 1) / (runs + 1));
    bool plain = (i + 1) * o.plain_bulletins / runs > i * o.plain_bulletins / runs;
    RunResult r = run_vk(o, {plain ? "/A" : "/B"});
    results += result_line(plain ? "/A" : "/B", r);
    std::printf("bulletin run %d (%s) after %ld launches: %s\n", i + 1, plain ? "/A" : "/B", done,
                failure_of(r).empty() ? "done" : "FAILED");
    std::fflush(stdout);
  }
  wait_for(total + 1);  // drain, so that no node waits on a full pipe
  write_file(g_root + "/RESULTS/event", results);
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// What a complete copy of each watched file looks like.
bool complete(const std::string& name, const std::string& bytes) {
  if (bytes.empty() || !ends_with(bytes, "\r\n")) return false;
  if (name.rfind("HELLO", 0) == 0) return ends_with(bytes, std::string(10, ' ') + "\r\n");
  if (ends_with(name, ".ASC")) return bytes.find(static_cast<char>(211)) != std::string::npos;
  if (ends_with(name, ".SCR")) return ends_with(bytes, "\x1b[0;1m\r\n");
  if (ends_with(name, ".STR")) {
    size_t eol = bytes.find("\r\n");
    for (size_t pos = eol + 2; pos < bytes.size();) {
      size_t next = bytes.find("\r\n", pos);
      if (bytes.substr(pos, next - pos).find(',') == std::string::npos) return false;
      pos = next + 2;
    }
  }
  return true;
}

// The reader: reads every display and storage file until stopped.
std::atomic<bool> g_stop{false};
void reader_process() {
  ::signal(SIGTERM, [](int) { g_stop = true; });
  const std::vector<std::string> files = {
      "LIVECAT/VK-USER.STR", "LIVECAT/VK-MENU.STR", "LIVECAT/GAMES.STR", "LIVECAT/CARDS.STR",
      "LIVECAT/GAMES.ASC",   "LIVECAT/GAMES.SCR",   "LIVECAT/CARDS.ASC", "LIVECAT/CARDS.SCR",
      "DISP/HELLO1.BBS",     "DISP/HELLO1.ASC"};
  long reads = 0, partial = 0;
  std::string seen;
  while (!g_stop) {
    for (const std::string& f : files) {
      std::string path = g_root + "/" + f;
      if (!fs::exists(path)) continue;
      std::string bytes = read_file(path);
      ++reads;
      if (!complete(fs::path(f).filename().string(), bytes)) {
        ++partial;
        seen += f + "\n";
      }
    }
  }
  write_file(g_root + "/RESULTS/reader",
             std::to_string(reads) + " " + std::to_string(partial) + "\n" + seen);
  _exit(0);
}

std::map<std::string, long> totals(const std::string& path) {
  std::map<std::string, long> counts;
  std::string bytes = read_file(path);
  size_t pos = bytes.find("\r\n");
  while (pos != std::string::npos && pos + 2 < bytes.size()) {
    size_t next = bytes.find("\r\n", pos + 2);
    std::string line = bytes.substr(pos + 2, next - pos - 2);
    size_t comma = line.find(',');
    counts[line.substr(0, comma)] += std::atol(line.substr(comma + 1).c_str());
    pos = next;
  }
  return counts;
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

struct Result {
  bool ok;
  std::string what;  // a door's index, or the bulletin job
  double seconds;
  std::string error;
};

std::vector<Result> read_results(const std::string& path) {
  std::vector<Result> results;
  std::string text = read_file(path);
  for (size_t pos = 0; pos < text.size();) {
    size_t next = text.find('\n', pos);
    std::string line = text.substr(pos, next - pos);
    pos = next == std::string::npos ? text.size() : next + 1;
    size_t a = line.find(' '), b = line.find(' ', a + 1), c = line.find(' ', b + 1);
    results.push_back({line.compare(0, a, "ok") == 0, line.substr(a + 1, b - a - 1),
                       std::atol(line.substr(b + 1, c - b - 1).c_str()) / 1e6,
                       c == std::string::npos ? "" : line.substr(c + 1)});
  }
  return results;
}

// Nearest-rank percentile of sorted times.
double percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  size_t rank = static_cast<size_t>(std::ceil(p / 100 * static_cast<double>(sorted.size())));
  return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

int check(const Options& o) {
  const auto& doors = board_doors();
  std::map<std::string, long> ok_by_caller, fail_by_caller;
  std::map<std::string, long> ok_by_door, fail_by_door;
  long finished = 0, failed_launches = 0, failed_bulletins = 0, unreported = 0;
  std::vector<double> launch_times, bulletin_times;
  std::vector<std::string> failures;
  for (int node = 1; node <= o.nodes; ++node) {
    std::vector<Result> results = read_results(g_root + "/RESULTS/" + std::to_string(node));
    if (results.size() != static_cast<size_t>(o.launches) && ++unreported)
      failures.push_back("node " + std::to_string(node) + " made " +
                         std::to_string(results.size()) + " launches, not " +
                         std::to_string(o.launches));
    for (size_t k = 0; k < results.size(); ++k) {
      const Result& r = results[k];
      const Door& d = doors[std::stoul(r.what)];
      (r.ok ? ok_by_caller : fail_by_caller)[caller_of(node)]++;
      (r.ok ? ok_by_door : fail_by_door)[d.name]++;
      (r.ok ? finished : failed_launches)++;
      launch_times.push_back(r.seconds);
      if (!r.ok)
        failures.push_back("node " + std::to_string(node) + ", launch " + std::to_string(k + 1) +
                           " (" + d.menu + " " + d.letter + " " + std::to_string(node) +
                           "): " + r.error);
    }
  }
  std::vector<Result> bulletins = read_results(g_root + "/RESULTS/event");
  std::map<std::string, int> run_of_kind;
  for (const Result& r : bulletins) {
    bulletin_times.push_back(r.seconds);
    int n = ++run_of_kind[r.what];
    if (!r.ok) {
      ++failed_bulletins;
      failures.push_back(r.what + " run " + std::to_string(n) + ": " + r.error);
    }
  }
  if (bulletins.size() != static_cast<size_t>(o.bulletins + o.plain_bulletins) && ++unreported)
    failures.push_back("the event made " + std::to_string(bulletins.size()) +
                       " bulletin runs, not " + std::to_string(o.bulletins + o.plain_bulletins));

  long lost = 0, twice = 0, torn = 0, left_behind = 0, other = 0;
  std::vector<std::string> problems;
  auto tally = [&](long& counter, long n, const std::string& what) {
    if (n <= 0) return;
    counter += n;
    problems.push_back(what);
  };

  // Each finished launch is counted once; a failed one may have counted
  // before it failed.
  auto compare = [&](const std::string& key, long counted, long ok, long failed) {
    const std::string says = key + " counted " + std::to_string(counted) + " times for " +
                             std::to_string(ok) + " finished and " + std::to_string(failed) +
                             " failed launches";
    tally(lost, ok - counted, says);
    tally(twice, counted - ok - failed, says);
  };
  auto users = totals(g_root + "/LIVECAT/VK-USER.STR");
  for (int node = 1; node <= o.nodes; ++node) {
    std::string c = caller_of(node);
    compare(c, users[c], ok_by_caller[c], fail_by_caller[c]);
  }
  auto games = totals(g_root + "/LIVECAT/VK-MENU.STR");
  for (const Door& d : doors)
    compare(d.name, games[d.name], ok_by_door[d.name], fail_by_door[d.name]);

  // The log: one record per counted launch; the last record of a door names its last player.
  std::string log = read_file(g_root + "/LIVECAT/VELOTRAK.LOG");
  tally(torn, log.size() % 80 ? 1 : 0, "the log is not made of 80-byte records");
  std::map<std::string, long> logged;
  std::map<std::string, std::string> last_player;
  for (size_t pos = 0; pos + 80 <= log.size(); pos += 80) {
    std::string player = trimmed(log.substr(pos + 3, 20));
    std::string door = trimmed(log.substr(pos + 29, 25));
    logged[door]++;
    last_player[door] = player;
  }
  for (const Door& d : doors) {
    const std::string says = d.name + ": " + std::to_string(logged[d.name]) + " log records for " +
                             std::to_string(games[d.name]) + " counts";
    tally(lost, games[d.name] - logged[d.name], says);
    tally(twice, logged[d.name] - games[d.name], says);
    std::string storage = read_file(g_root + "/LIVECAT/" + d.menu + ".STR");
    std::string key = std::string("[") + d.letter + "] .. " + d.name + ",";
    size_t at = storage.find(key);
    std::string stored = at == std::string::npos ? "" : storage.substr(at + key.size(), 20);
    if (!last_player[d.name].empty() && trimmed(stored) != last_player[d.name])
      tally(other, 1,
            d.name + ": last player " + trimmed(stored) + ", the log says " + last_player[d.name]);
  }

  // Every entry in the error log is a run that failed, and every failed run left one.
  std::string err = read_file(g_root + "/LIVECAT/VK-MENU.ERR");
  long entries = 0;
  for (size_t pos = 0; (pos = err.find("ERROR >>> ", pos)) != std::string::npos; ++pos) ++entries;
  const long failed = failed_launches + failed_bulletins;
  tally(other, entries != failed ? 1 : 0,
        "the error log holds " + std::to_string(entries) + " entries for " +
            std::to_string(failed) + " failed runs:\n" + err);

  std::string reader = read_file(g_root + "/RESULTS/reader");
  long reads = std::atol(reader.c_str());
  long partial = std::atol(reader.substr(reader.find(' ') + 1).c_str());
  tally(torn, partial, "the reader saw " + std::to_string(partial) + " partial files:\n" + reader);

  for (const char* dir : {"LIVECAT", "DISP", "BULL", "."}) {
    for (const auto& e : fs::directory_iterator(g_root + "/" + dir)) {
      std::string n = e.path().filename().string();
      static const std::set<std::string> temporaries = {"XXX.XXX", "MENUWORK.TXT", "GARBAGE.TXT",
                                                        "TEMP.VKM"};
      std::string upper = n;
      for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      std::string ext = fs::path(upper).extension().string();
      if (temporaries.count(upper) || ext == ".TTT" || ext == ".AAA" || ext == ".BBB" ||
          n[0] == '.')
        tally(left_behind, 1, "left behind: " + std::string(dir) + "/" + n);
    }
  }

  for (const std::string& f : failures) std::printf("FAILED: %s\n", f.c_str());
  for (const std::string& p : problems) std::printf("PROBLEM: %s\n", p.c_str());
  std::printf("launches: %ld finished, %ld failed; bulletin runs: %zu, %ld failed\n", finished,
              failed_launches, bulletins.size(), failed_bulletins);
  std::printf("error log: %ld entries; reader: %ld reads, %ld partial\n", entries, reads, partial);
  std::sort(launch_times.begin(), launch_times.end());
  std::printf("launch wall time: median %.1f ms, p99 %.1f ms, max %.1f ms (%zu launches)\n",
              percentile(launch_times, 50) * 1e3, percentile(launch_times, 99) * 1e3,
              percentile(launch_times, 100) * 1e3, launch_times.size());
  std::sort(bulletin_times.begin(), bulletin_times.end());
  if (!bulletin_times.empty())
    std::printf("bulletin run wall time: median %.1f ms, max %.1f ms (clock x%d)\n",
                percentile(bulletin_times, 50) * 1e3, percentile(bulletin_times, 100) * 1e3,
                o.speed);
  for (const auto& [caller, n] : users) std::printf("  %-20s %ld\n", caller.c_str(), n);
  std::printf(
      "failed %ld (launches %ld, bulletins %ld), lost %ld, counted twice %ld, torn %ld, "
      "left behind %ld, other %ld\n",
      failed, failed_launches, failed_bulletins, lost, twice, torn, left_behind,
      other + unreported);
  const bool bad = failed || lost || twice || torn || left_behind || other || unreported;
  std::printf(bad ? "FAILED\n" : "OK\n");
  return bad ? 1 : 0;
}

bool number_option(const std::string& a, const char* name, int argc, char** argv, int& i,
                   int& value) {
  if (a != name) return false;
  if (i + 1 >= argc) {
    std::fprintf(stderr, "vk-stress: %s needs a number\n%s", name, kUsage);
    std::exit(2);
  }
  value = std::atoi(argv[++i]);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (argc < 2 || argv[1][0] == '-') {
    std::fputs(kUsage, stderr);
    return 2;
  }
  o.binary = fs::absolute(argv[1]).string();
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (number_option(a, "--nodes", argc, argv, i, o.nodes) ||
        number_option(a, "--launches", argc, argv, i, o.launches) ||
        number_option(a, "--bulletins", argc, argv, i, o.bulletins) ||
        number_option(a, "--plain-bulletins", argc, argv, i, o.plain_bulletins) ||
        number_option(a, "--speed", argc, argv, i, o.speed))
      continue;
    if (a == "--keep" || a == "--discard") {
      (a == "--keep" ? o.keep : o.discard) = true;
      continue;
    }
    std::fprintf(stderr, "vk-stress: unknown option %s\n%s", a.c_str(), kUsage);
    return 2;
  }
  o.nodes = std::clamp(o.nodes, 1, 99);
  o.launches = std::max(o.launches, 0);
  o.bulletins = std::max(o.bulletins, 0);
  o.plain_bulletins = std::max(o.plain_bulletins, 0);
  o.speed = std::max(o.speed, 1);
  char tmpl[] = "/tmp/vk-stress-XXXXXX";
  g_root = ::mkdtemp(tmpl);
  make_board(g_root, o.nodes);
  fs::create_directories(g_root + "/RESULTS");
  std::printf("board: %s, %d nodes x %d launches, %d /B and %d /A runs, clock x%d\n",
              g_root.c_str(), o.nodes, o.launches, o.bulletins, o.plain_bulletins, o.speed);
  std::fflush(stdout);

  int progress[2];
  if (::pipe(progress) != 0) {
    std::perror("vk-stress: pipe");
    return 2;
  }
  pid_t reader = ::fork();
  if (reader == 0) {
    ::close(progress[0]);
    ::close(progress[1]);
    reader_process();
  }
  pid_t event = ::fork();
  if (event == 0) {
    ::close(progress[1]);
    event_process(o, progress[0]);
    _exit(0);
  }
  std::vector<pid_t> nodes;
  for (int n = 1; n <= o.nodes; ++n) {
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(progress[0]);
      node_process(o, n, progress[1]);
      _exit(0);
    }
    nodes.push_back(pid);
  }
  ::close(progress[0]);
  ::close(progress[1]);
  for (pid_t pid : nodes) ::waitpid(pid, nullptr, 0);
  ::waitpid(event, nullptr, 0);
  ::kill(reader, SIGTERM);
  ::waitpid(reader, nullptr, 0);

  int rc = check(o);
  if (o.discard || (!o.keep && rc == 0))
    fs::remove_all(g_root);
  else
    std::printf("the board is kept for a look: %s\n", g_root.c_str());
  return rc;
}
