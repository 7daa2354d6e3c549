// vk-stress: many nodes launching doors at once against one board.
//
//   vk-stress VK-MENU-BINARY [--nodes N] [--launches N] [--bulletins N] [--keep]
//
// Starts N node processes that each make a number of door launches through
// two menus, runs /B bulletin jobs in the middle, and keeps a reader process
// reading every display and storage file. Afterwards it checks that every
// run that ended with "All Done!" was counted exactly once everywhere, that
// every other run left its entry in VK-MENU.ERR, that the reader never saw a
// partial file and that nothing temporary was left behind.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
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

struct Options {
  std::string binary;
  int nodes = 8, launches = 50, bulletins = 2;
  bool keep = false;
};

std::string g_root;

// Runs one vk-menu with a sped-up clock; true when it ended with "All Done!".
bool run_vk(const Options& o, const std::vector<std::string>& args) {
  int out[2];
  if (::pipe(out) != 0) return false;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    if (::chdir(g_root.c_str()) != 0) _exit(126);
    ::setenv("VKMENU_DRIVE_C", g_root.c_str(), 1);
    ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
    // The clock library goes straight into the run (the faketime wrapper
    // leaves shared-memory clocks behind when its child is killed).
    for (const char* lib : {"/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
                            "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1"})
      if (::access(lib, R_OK) == 0) ::setenv("LD_PRELOAD", lib, 1);
    ::setenv("FAKETIME", "+0 x10", 1);
    std::vector<std::string> argv = {o.binary};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> c;
    for (auto& a : argv) c.push_back(a.data());
    c.push_back(nullptr);
    ::execv(c[0], c.data());
    _exit(127);
  }
  ::close(out[1]);
  std::string output;
  char buf[4096];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) output.append(buf, n);
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return output.find("All Done!") != std::string::npos;
}

// One node: launches doors in turn and writes "ok|fail <door index>" per run.
// Node 1 is also where the sysop's event runs the bulletin jobs, spread
// over its launches.
void node_process(const Options& o, int node) {
  std::string results;
  const auto& doors = board_doors();
  for (int k = 0; k < o.launches; ++k) {
    for (int b = 1; node == 1 && b <= o.bulletins; ++b)
      if (k == o.launches * b / (o.bulletins + 1)) {
        bool done = run_vk(o, {"/B"});
        std::printf("bulletin run %d: %s\n", b, done ? "done" : "failed");
        std::fflush(stdout);
      }
    size_t d = static_cast<size_t>(node * 5 + k * 3) % doors.size();
    bool ok = run_vk(o, {doors[d].menu, std::string(1, doors[d].letter), std::to_string(node)});
    results += std::string(ok ? "ok " : "fail ") + std::to_string(d) + "\n";
  }
  write_file(g_root + "/RESULTS/" + std::to_string(node), results);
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

int check(const Options& o) {
  const auto& doors = board_doors();
  std::map<std::string, long> ok_by_caller, fail_by_caller;
  std::map<std::string, long> ok_by_door, fail_by_door;
  long ok = 0, failed = 0;
  for (int node = 1; node <= o.nodes; ++node) {
    std::string results = read_file(g_root + "/RESULTS/" + std::to_string(node));
    for (size_t pos = 0; pos < results.size();) {
      size_t next = results.find('\n', pos);
      std::string line = results.substr(pos, next - pos);
      pos = next + 1;
      bool good = line.rfind("ok ", 0) == 0;
      const Door& d = doors[std::stoul(line.substr(line.find(' ') + 1))];
      (good ? ok_by_caller : fail_by_caller)[caller_of(node)]++;
      (good ? ok_by_door : fail_by_door)[d.name]++;
      (good ? ok : failed)++;
    }
  }
  int problems = 0;
  auto problem = [&](const std::string& what) {
    std::printf("PROBLEM: %s\n", what.c_str());
    ++problems;
  };

  // Each finished run is counted once; a failed run may have counted before it failed.
  auto users = totals(g_root + "/LIVECAT/VK-USER.STR");
  for (int node = 1; node <= o.nodes; ++node) {
    std::string c = caller_of(node);
    long extra = users[c] - ok_by_caller[c];
    if (extra < 0 || extra > fail_by_caller[c])
      problem(c + " counted " + std::to_string(users[c]) + " times for " +
              std::to_string(ok_by_caller[c]) + " finished runs");
  }
  auto games = totals(g_root + "/LIVECAT/VK-MENU.STR");
  for (const Door& d : doors) {
    long extra = games[d.name] - ok_by_door[d.name];
    if (extra < 0 || extra > fail_by_door[d.name])
      problem(d.name + " counted " + std::to_string(games[d.name]) + " times for " +
              std::to_string(ok_by_door[d.name]) + " finished runs");
  }

  // The log: one record per counted launch; the last record of a door names its last player.
  std::string log = read_file(g_root + "/LIVECAT/VELOTRAK.LOG");
  if (log.size() % 80) problem("the log is not made of 80-byte records");
  std::map<std::string, long> logged;
  std::map<std::string, std::string> last_player;
  for (size_t pos = 0; pos + 80 <= log.size(); pos += 80) {
    std::string player = trimmed(log.substr(pos + 3, 20));
    std::string door = trimmed(log.substr(pos + 29, 25));
    logged[door]++;
    last_player[door] = player;
  }
  for (const Door& d : doors) {
    if (logged[d.name] != games[d.name])
      problem(d.name + ": " + std::to_string(logged[d.name]) + " log records for " +
              std::to_string(games[d.name]) + " counts");
    std::string storage = read_file(g_root + "/LIVECAT/" + d.menu + ".STR");
    std::string key = std::string("[") + d.letter + "] .. " + d.name + ",";
    size_t at = storage.find(key);
    std::string stored = at == std::string::npos ? "" : storage.substr(at + key.size(), 20);
    if (!last_player[d.name].empty() && trimmed(stored) != last_player[d.name])
      problem(d.name + ": last player " + trimmed(stored) + ", the log says " +
              last_player[d.name]);
  }

  std::string err = read_file(g_root + "/LIVECAT/VK-MENU.ERR");
  long entries = 0;
  for (size_t pos = 0; (pos = err.find("ERROR >>> ", pos)) != std::string::npos; ++pos) ++entries;
  long bulletin_failures = 0;
  for (size_t pos = 0; (pos = err.find("ERROR >>> Sorting", pos)) != std::string::npos; ++pos)
    ++bulletin_failures;
  if (entries - bulletin_failures < failed)
    problem(std::to_string(failed) + " failed runs but " + std::to_string(entries) +
            " error log entries");

  std::string reader = read_file(g_root + "/RESULTS/reader");
  long reads = std::atol(reader.c_str());
  long partial = std::atol(reader.substr(reader.find(' ') + 1).c_str());
  if (partial) problem("the reader saw " + std::to_string(partial) + " partial files:\n" + reader);

  for (const char* dir : {"LIVECAT", "DISP", "BULL", "."}) {
    for (const auto& e : fs::directory_iterator(g_root + "/" + dir)) {
      std::string n = e.path().filename().string();
      static const std::set<std::string> temporaries = {"XXX.XXX", "MENUWORK.TXT", "GARBAGE.TXT",
                                                        "TEMP.VKM"};
      std::string ext = e.path().extension().string();
      if (temporaries.count(n) || ext == ".TTT" || ext == ".AAA" || ext == ".BBB" || n[0] == '.')
        problem("left behind: " + std::string(dir) + "/" + n);
    }
  }

  std::printf("runs: %ld finished, %ld failed (%ld error log entries, %ld of them bulletin runs)\n",
              ok, failed, entries, bulletin_failures);
  std::printf("reader: %ld reads, %ld partial\n", reads, partial);
  for (const auto& [caller, n] : users) std::printf("  %-20s %ld\n", caller.c_str(), n);
  std::printf(problems ? "FAILED: %d problems\n" : "OK\n", problems);
  return problems ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (argc < 2) {
    std::fprintf(
        stderr,
        "usage: vk-stress VK-MENU-BINARY [--nodes N] [--launches N] [--bulletins N] [--keep]\n");
    return 2;
  }
  o.binary = fs::absolute(argv[1]).string();
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--nodes" && i + 1 < argc)
      o.nodes = std::atoi(argv[++i]);
    else if (a == "--launches" && i + 1 < argc)
      o.launches = std::atoi(argv[++i]);
    else if (a == "--bulletins" && i + 1 < argc)
      o.bulletins = std::atoi(argv[++i]);
    else if (a == "--keep")
      o.keep = true;
  }
  o.nodes = std::min(std::max(o.nodes, 1), 9);  // a launch command names nodes 1 to 9
  char tmpl[] = "/tmp/vk-stress-XXXXXX";
  g_root = ::mkdtemp(tmpl);
  make_board(g_root, o.nodes);
  fs::create_directories(g_root + "/RESULTS");
  std::printf("board: %s, %d nodes x %d launches, %d bulletin runs\n", g_root.c_str(), o.nodes,
              o.launches, o.bulletins);
  std::fflush(stdout);

  pid_t reader = ::fork();
  if (reader == 0) reader_process();
  std::vector<pid_t> nodes;
  for (int n = 1; n <= o.nodes; ++n) {
    pid_t pid = ::fork();
    if (pid == 0) {
      node_process(o, n);
      _exit(0);
    }
    nodes.push_back(pid);
  }
  for (pid_t pid : nodes) ::waitpid(pid, nullptr, 0);
  ::kill(reader, SIGTERM);
  ::waitpid(reader, nullptr, 0);

  int rc = check(o);
  if (!o.keep && rc == 0) fs::remove_all(g_root);
  return rc;
}
