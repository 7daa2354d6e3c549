// The configuration editor run as the sysop runs it: the real program in a
// pseudo-terminal, keys typed as a terminal sends them, the clock sped up by
// faketime so that the pauses between screens take a fraction of a second.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/column_title.h"
#include "config/scratch_board.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFaketime = "/usr/bin/faketime";
const std::string kDown = "\x1b[B";
const std::string kHome = "\x1b[H";
const std::string kDelete = "\x1b[3~";

std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int k = 0; k < times; ++k) out += text;
  return out;
}

// Keys that replace a field row's value: Home, Down to the row, the text,
// then Delete over the rest of the row's 35 columns.
std::string retype(int rows_down, const std::string& text) {
  return kHome + repeat(kDown, rows_down) + text +
         repeat(kDelete, 35 - static_cast<int>(text.size()));
}

// What an 80 by 25 terminal shows after `output`: the cursor moves, screen
// clears and characters of the program's frames (colours are not kept).
struct TerminalView {
  std::vector<std::string> rows;
  int cursor_row = 1, cursor_col = 1;  // counted from 1
};

TerminalView terminal_screen(const std::string& output) {
  std::vector<std::vector<std::string>> cells(25, std::vector<std::string>(80, " "));
  int row = 0, col = 0;
  for (size_t i = 0; i < output.size();) {
    unsigned char ch = static_cast<unsigned char>(output[i]);
    if (ch == 0x1b && i + 1 < output.size() && output[i + 1] == '[') {
      size_t end = i + 2;
      while (end < output.size() && !(output[end] >= 0x40 && output[end] <= 0x7e)) ++end;
      std::string params = output.substr(i + 2, end - i - 2);
      char final = end < output.size() ? output[end] : 0;
      if (final == 'H') {
        int r = 1, c = 1;
        sscanf(params.c_str(), "%d;%d", &r, &c);
        row = std::clamp(r, 1, 25) - 1;
        col = std::clamp(c, 1, 80) - 1;
      } else if (final == 'J' && params == "2") {
        for (auto& line : cells) std::fill(line.begin(), line.end(), " ");
      }
      i = end + 1;
      continue;
    }
    if (ch == '\r') {
      col = 0;
      ++i;
      continue;
    }
    if (ch == '\n') {
      row = std::min(row + 1, 24);
      ++i;
      continue;
    }
    if (ch < 0x20) {
      ++i;
      continue;
    }
    size_t length = ch < 0x80 ? 1 : ch < 0xe0 ? 2 : ch < 0xf0 ? 3 : 4;
    if (col < 80) cells[row][col] = output.substr(i, length);
    ++col;
    i += length;
  }
  TerminalView view;
  for (const auto& line : cells) {
    std::string text;
    for (const std::string& cell : line) text += cell;
    view.rows.push_back(text);
  }
  view.cursor_row = row + 1;
  view.cursor_col = col + 1;
  return view;
}

bool shows(const TerminalView& screen, int row, const std::string& text) {
  return screen.rows[row - 1].find(text) != std::string::npos;
}

// How the program is started: the terminal's size and type, and standard
// input or output taken away from the terminal.
struct Terminal {
  unsigned short rows = 25, cols = 80;
  std::string term = "xterm";  // empty: TERM not set
  std::string stdout_file;     // standard output goes to this file instead
  bool stdin_null = false;     // standard input is /dev/null
};

// The program in a pseudo-terminal.
class PtyProgram {
 public:
  PtyProgram(const fs::path& cwd, const fs::path& drive_c, const std::string& tail,
             const Terminal& terminal = {}) {
    std::vector<std::string> args = {kFaketime, "-f", "+0 x20", VK_BINARY, tail};
    std::vector<std::string> env = {"VKMENU_DRIVE_C=" + drive_c.string(), "PATH=/usr/bin:/bin",
                                    "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0",
                                    "NO_FAKE_STAT=1"};
    if (!terminal.term.empty()) env.push_back("TERM=" + terminal.term);
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string dir = cwd.string();
    winsize size{};
    size.ws_row = terminal.rows;
    size.ws_col = terminal.cols;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (!terminal.stdout_file.empty()) {
        int out = open(terminal.stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || dup2(out, 1) < 0) _exit(126);
      }
      if (terminal.stdin_null) {
        int in = open("/dev/null", O_RDONLY);
        if (in < 0 || dup2(in, 0) < 0) _exit(126);
      }
      rlimit no_core{0, 0};  // Ctrl-\ leaves no core file in the board
      setrlimit(RLIMIT_CORE, &no_core);
      if (chdir(dir.c_str()) == 0) execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
  }

  ~PtyProgram() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  bool started() const { return pid_ > 0; }

  // Reads the program's output until it holds `text`; false on timeout or exit.
  bool wait_for(const std::string& text) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The terminal may get a text in two frames, so look at the screen the
    // frames make, not at the bytes.
    while (!on_screen(text)) {
      if (std::chrono::steady_clock::now() > deadline || !drain(100)) return false;
    }
    return true;
  }

  // Reads until the program has been quiet for a moment (a frame is whole).
  void settle() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    size_t seen;
    do {
      seen = output_.size();
      drain(200);
    } while (output_.size() != seen && std::chrono::steady_clock::now() < deadline);
  }

  // Gives the terminal a new size, as a sysop who drags the window does.
  void resize(unsigned short rows, unsigned short cols) {
    winsize size{};
    size.ws_row = rows;
    size.ws_col = cols;
    ioctl(master_, TIOCSWINSZ, &size);
  }

  void type(const std::string& keys) {
    size_t done = 0;
    while (done < keys.size()) {
      ssize_t n = write(master_, keys.data() + done, keys.size() - done);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }

  // Closes the terminal, as a dropped connection does, and waits for the
  // program to end.
  void hang_up() {
    close(master_);
    master_ = -1;
    waitpid(pid_, nullptr, 0);
    exited_ = true;
  }

  // Reads until the program has ended and returns its exit status (-1 when
  // it had to be stopped).
  int finish() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (drain(100))
      if (std::chrono::steady_clock::now() > deadline) return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  const std::string& output() const { return output_; }

  bool on_screen(const std::string& text) const {
    if (output_.find(text) != std::string::npos) return true;
    for (const std::string& row : terminal_screen(output_).rows)
      if (row.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  // False once the terminal has closed (the program ended).
  bool drain(int timeout_ms) {
    pollfd request{master_, POLLIN, 0};
    if (::poll(&request, 1, timeout_ms) <= 0) return true;
    char buffer[4096];
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  bool exited_ = false;
  std::string output_;
};

class ConfigurationInTerminal : public testing::Test {
 protected:
  void SetUp() override {
    if (access(kFaketime, X_OK) != 0) GTEST_SKIP() << "faketime is not installed";
    // A directory of its own, so runs of the suite side by side never meet.
    std::string pattern = testing::TempDir() + "vk-pty-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directories(root_ / "WC30");
    fs::create_directories(root_ / "LIVECAT");
  }
  void TearDown() override { fs::remove_all(root_); }

  void write_file(const std::string& relative, const std::string& bytes) {
    std::ofstream out(root_ / relative, std::ios::binary);
    out << bytes;
  }
  std::string read_file(const std::string& relative) const {
    std::ifstream in(root_ / relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::string crlf_lines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
  }

  fs::path root_;
};

TEST_F(ConfigurationInTerminal, SysopConfiguresABoardWithSlashO) {
  write_file("LIVECAT/mnames.lst", "MAIN Main menu\r\nGames\r\n");
  for (const char* node : {"NODE1", "NODE2", "NODE3"}) fs::create_directories(root_ / node);

  PtyProgram program(root_ / "WC30", root_, "/o");
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(program.wait_for("JOHN DOE")) << program.output();
  program.settle();
  TerminalView settings = terminal_screen(program.output());
  EXPECT_TRUE(shows(settings, 7, "\u2551 Sysop's Name           : Tobin Kestrelby "));
  EXPECT_TRUE(shows(settings, 17, "\u2551 Path to LIVECAT Files  : C:\\WC30\\LIVECAT "));
  EXPECT_EQ(settings.cursor_row, 7);  // typing starts in the first field
  EXPECT_EQ(settings.cursor_col, 33);
  // Settings: a new BBS name and LiveCat directory; "n" once, then the alias and "Y".
  program.type(kDown + "Harbor Lights BBS" + repeat(kDelete, 18));
  program.type(retype(10, "C:\\LIVECAT") + "\tn\r");
  program.type(retype(14, "SYSOP") + "\tY\r");
  ASSERT_TRUE(program.wait_for("ERASE all Node Paths")) << program.output();
  // Nodes: two of them, the third row cleared.
  program.type(retype(0, "C:\\NODE1") + retype(1, "C:\\NODE2") + retype(2, "") + "\ty\r");
  ASSERT_TRUE(program.wait_for("Short Description")) << program.output();
  program.type("Main doors\rArcade games\tY\r");
  EXPECT_EQ(program.finish(), 0);

  std::vector<std::string> lines = {"Tobin Kestrelby",
                                    "Harbor Lights BBS",
                                    "",
                                    "2,1",
                                    "C:\\WC30\\DISP\\HELLO9N.BBS",
                                    "",
                                    "C:\\WC30\\DISP1\\HELLO9N.BBS",
                                    "",
                                    "Y",
                                    "N",
                                    "C:\\LIVECAT",
                                    "C:\\WC30\\WCPRO.BBS",
                                    "C:\\WC30\\BULL\\BULL12.BBS",
                                    "C:\\WC30\\BULL\\BULL50.BBS",
                                    "SYSOP",
                                    "C:\\NODE1",
                                    "C:\\NODE2",
                                    ""};
  for (int node = 4; node <= 15; ++node)
    lines.push_back("C:\\WC30\\WCWORK\\NODE" + std::to_string(node));
  const std::string written = crlf_lines(lines);
  EXPECT_EQ(read_file("WC30/VK-MENU.CFG"), written);
  EXPECT_EQ(read_file("NODE1/VK-MENU.CFG"), written);
  EXPECT_EQ(read_file("NODE2/VK-MENU.CFG"), written);
  EXPECT_FALSE(fs::exists(root_ / "NODE3/VK-MENU.CFG"));
  EXPECT_EQ(read_file("LIVECAT/MAIN.HDR"), column_title_line("Main doors") + "\r\n");
  EXPECT_EQ(read_file("LIVECAT/GAMES.HDR"), column_title_line("Arcade games") + "\r\n");
  EXPECT_FALSE(fs::exists(root_ / "WC30/TEMP.TTT"));
  TerminalView screen = terminal_screen(program.output());
  EXPECT_TRUE(
      shows(screen, 2, "\u2551                   Velotrak Menu  V0.995                  \u2551"));
  EXPECT_TRUE(shows(screen, 5, "What's Left to Do?"));
  EXPECT_TRUE(shows(screen, 18, "VK-MENU SPACE A %N"));
}

TEST_F(ConfigurationInTerminal, LeavingOnTheNodeScreenKeepsTheOldFile) {
  const std::string old_file = crlf_lines({"OLD SYSOP", "OLD BBS", "", "2,1"}) + "C:\\NODE9";
  for (const char* leaving : {"Ctrl-C", "hang-up"}) {
    write_file("WC30/VK-MENU.CFG", old_file);
    PtyProgram program(root_ / "WC30", root_, "/O");
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.wait_for("JOHN DOE")) << program.output();
    program.type(retype(1, "Harbor Lights BBS") + "\tY\r");
    ASSERT_TRUE(program.wait_for("ERASE all Node Paths")) << program.output();
    program.type(retype(0, "C:\\NODE1"));
    program.settle();
    // The settings are confirmed, yet a launch now still reads the old file.
    EXPECT_EQ(read_file("WC30/VK-MENU.CFG"), old_file) << leaving;
    if (std::string(leaving) == "Ctrl-C") {
      program.type("\x03");
      program.finish();
    } else {
      program.hang_up();
    }
    EXPECT_EQ(read_file("WC30/VK-MENU.CFG"), old_file) << leaving;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root_ / "WC30"))
      names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"VK-MENU.CFG"}) << leaving;  // no temporary
  }
}

TEST_F(ConfigurationInTerminal, SysopUpgradesAnOlderFileWithSlashU) {
  write_file("WC30/VK-MENU.CFG",
             crlf_lines({"john smith", "my bbs", "", "3,4", "c:\\livecat", "C:\\STAT.BBS",
                         "C:\\BULL.BBS", "C:\\N1", "C:\\N2", "C:\\N3"}));
  for (const char* node : {"N1", "N2", "N3"}) fs::create_directories(root_ / node);

  PtyProgram program(root_ / "WC30", root_, "/U");
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(program.wait_for("JOHN SMITH")) << program.output();
  program.type("\tY\r\tY\r");
  EXPECT_EQ(program.finish(), 0);

  std::vector<std::string> lines = {"JOHN SMITH",
                                    "MY BBS",
                                    "",
                                    "3,4",
                                    "C:\\WC30\\DISP\\HELLO9N.BBS",
                                    "",
                                    "C:\\WC30\\DISP1\\HELLO9N.BBS",
                                    "",
                                    "Y",
                                    "N",
                                    "C:\\LIVECAT",
                                    "C:\\STAT.BBS",
                                    "C:\\BULL.BBS",
                                    "C:\\WC30\\BULL\\BULL50.BBS",
                                    "JOHN DOE",
                                    "C:\\N1",
                                    "C:\\N2",
                                    "C:\\N3"};
  lines.resize(30);
  const std::string written = crlf_lines(lines);
  EXPECT_EQ(read_file("WC30/VK-MENU.CFG"), written);
  for (const char* node : {"N1", "N2", "N3"})
    EXPECT_EQ(read_file(std::string(node) + "/VK-MENU.CFG"), written) << node;
  TerminalView screen = terminal_screen(program.output());
  EXPECT_TRUE(shows(screen, 7, "Upgrade Completed"));  // the last thing on the screen
  EXPECT_TRUE(shows(screen, 6, "\u2554\u2550\u2550"));
  EXPECT_FALSE(shows(screen, 5, "What's Left to Do?"));
}

// The board of a sysop who wrote the configuration by hand (mixed-case
// names, a 40-character path, 20 nodes), with two menus, node directories 1
// and 3 holding copies of an older configuration, and the other nodes absent.
class HandMadeBoard : public ConfigurationInTerminal {
 protected:
  void SetUp() override {
    ConfigurationInTerminal::SetUp();
    if (IsSkipped()) return;
    old_file_ = crlf_lines(hand_made_configuration());
    write_file("WC30/VK-MENU.CFG", old_file_);
    write_file("LIVECAT/mnames.lst", "MAIN Main menu\r\nGames\r\nSpace\r\n");
    for (const char* node : {"Nodes/Node1", "Nodes/Node3"}) {
      fs::create_directories(root_ / node);
      write_file(std::string(node) + "/VK-MENU.CFG", "an older copy\r\n");
    }
  }

  // Nothing of the board has changed, and nothing was added beside the file.
  void expect_unchanged(const std::string& how) {
    EXPECT_EQ(read_file("WC30/VK-MENU.CFG"), old_file_) << how;
    EXPECT_EQ(read_file("Nodes/Node1/VK-MENU.CFG"), "an older copy\r\n") << how;
    EXPECT_EQ(read_file("Nodes/Node3/VK-MENU.CFG"), "an older copy\r\n") << how;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root_ / "WC30"))
      names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"VK-MENU.CFG"}) << how;
    EXPECT_FALSE(fs::exists(root_ / "LIVECAT/MAIN.HDR")) << how;
  }

  std::string old_file_;
};

TEST_F(HandMadeBoard, TabAndYThroughEveryScreenKeepTheFileAsWritten) {
  PtyProgram program(root_ / "WC30", root_, "/O");
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(program.wait_for("Johnny")) << program.output();
  program.settle();
  TerminalView settings = terminal_screen(program.output());
  EXPECT_TRUE(shows(settings, 7, "\u2551 Sysop's Name           : Ann Sysop "));
  EXPECT_TRUE(shows(settings, 10, "\u2551 COLOR CODES See Docs!! :  3,4 "));
  EXPECT_TRUE(shows(settings, 18, ": C:\\WILDCAT\\STATISTICS\\DISPLAYS\\WCPRO.BBS"));
  program.type("\tY\r");
  ASSERT_TRUE(program.wait_for("ERASE all Node Paths")) << program.output();
  program.settle();
  EXPECT_TRUE(
      shows(terminal_screen(program.output()), 21, "Path for Node 15       : C:\\Nodes\\Node15 "));
  program.type("\tY\r");
  ASSERT_TRUE(program.wait_for("Short Description")) << program.output();
  program.type("\tY\r");
  EXPECT_EQ(program.finish(), 0);

  EXPECT_EQ(read_file("WC30/VK-MENU.CFG"), old_file_);  // every value, all 20 node lines
  EXPECT_EQ(read_file("WC30/VK-MENU.BAK"), old_file_);
  EXPECT_EQ(read_file("Nodes/Node1/VK-MENU.CFG"), old_file_);
  EXPECT_EQ(read_file("Nodes/Node3/VK-MENU.CFG"), old_file_);
  EXPECT_FALSE(fs::exists(root_ / "LIVECAT/MAIN.HDR"));  // no description typed
  EXPECT_TRUE(program.on_screen("Node 2: not copied to C:\\Nodes\\Node2 - no such directory"));
  EXPECT_TRUE(program.on_screen("VK-MENU.CFG copied to 2 of 20 node directories"));
  TerminalView screen = terminal_screen(program.output());
  EXPECT_TRUE(shows(screen, 5, "What's Left to Do?"));
  EXPECT_EQ(screen.cursor_row, 24);  // the prompt comes below the panel
  EXPECT_EQ(screen.cursor_col, 1);
}

TEST_F(HandMadeBoard, CtrlCOrCtrlBackslashOnTheNodeScreenChangeNothing) {
  for (const char* key : {"\x03", "\x1c"}) {
    PtyProgram program(root_ / "WC30", root_, "/O");
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.wait_for("Johnny")) << program.output();
    program.type(retype(1, "Another BBS") + "\tY\r");
    ASSERT_TRUE(program.wait_for("ERASE all Node Paths")) << program.output();
    program.type(retype(0, "C:\\NODE1"));
    program.settle();
    program.type(key);
    program.finish();
    expect_unchanged(key[0] == 3 ? "Ctrl-C" : "Ctrl-\\");
    TerminalView screen = terminal_screen(program.output());
    EXPECT_EQ(screen.cursor_row, 24) << "the prompt comes below the panel";
    EXPECT_EQ(screen.cursor_col, 1);
  }
}

TEST_F(HandMadeBoard, RefusedWhereItCannotBeSeen) {
  const std::string needs =
      "The configuration editor needs a terminal of at least 80x24 that can place the cursor, but ";
  const struct {
    const char* how;
    Terminal terminal;
    std::string reason;
  } cases[] = {
      {"standard output redirected",
       {25, 80, "xterm", "", false},
       "standard output is not a terminal"},
      {"TERM=dumb", {25, 80, "dumb", "", false}, "TERM is dumb"},
      {"TERM not set", {25, 80, "", "", false}, "TERM is not set"},
      {"a 70x20 terminal", {20, 70, "xterm", "", false}, "this one is 70x20"},
      {"standard input from /dev/null",
       {25, 80, "xterm", "", true},
       "standard input is not a terminal"},
  };
  for (auto c : cases) {
    fs::remove(root_ / "LIVECAT/VK-MENU.ERR");
    std::string log = (root_ / "stdout.txt").string();
    if (std::string(c.how) == "standard output redirected") c.terminal.stdout_file = log;
    PtyProgram program(root_ / "WC30", root_, "/O", c.terminal);
    ASSERT_TRUE(program.started());
    program.type("\tY\r\tY\r\tY\r");  // typed ahead: none of it may be taken
    EXPECT_EQ(program.finish(), 1) << c.how;  // a switch that failed
    std::string output = program.output();
    // One line on standard error, and nothing drawn before it.
    EXPECT_EQ(output.find("\x1b"), std::string::npos) << c.how << ": " << output;
    EXPECT_NE(output.find(needs + c.reason + ": "), std::string::npos) << c.how << ": " << output;
    // The terminal echoes the keys typed ahead; the program says one line.
    size_t said = output.find(needs);
    EXPECT_EQ(output.find(needs, said + 1), std::string::npos) << c.how << ": " << output;
    if (!c.terminal.stdout_file.empty()) {
      EXPECT_EQ(read_file("stdout.txt"), "") << c.how;
      fs::remove(root_ / "stdout.txt");
    }
    expect_unchanged(c.how);
    // Logged in the configured LiveCat directory, never at the drive root.
    std::string logged = read_file("LIVECAT/VK-MENU.ERR");
    EXPECT_TRUE(logged.starts_with("ERROR >>> " + needs + c.reason)) << c.how << ": " << logged;
    EXPECT_FALSE(fs::exists(root_ / "VK-MENU.ERR")) << c.how;
  }
}

TEST_F(HandMadeBoard, AWindowMadeTooSmallStopsTheEditAndNothingIsSaved) {
  PtyProgram program(root_ / "WC30", root_, "/O");
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(program.wait_for("Johnny")) << program.output();
  program.type(retype(1, "Another BBS") + "\tY\r");
  ASSERT_TRUE(program.wait_for("ERASE all Node Paths")) << program.output();
  program.resize(20, 70);
  EXPECT_EQ(program.finish(), 1);
  expect_unchanged("resized");
  EXPECT_TRUE(program.output().ends_with(
      "\x1b[0m\x1b[2J\x1b[H\x1b[?25h"
      "The configuration editor needs a terminal of at least 80x24 that can place the cursor, "
      "but this one is 70x20: make the window larger and start vk-menu /O again\r\n"))
      << program.output().substr(program.output().size() - 300);
}

TEST_F(HandMadeBoard, ADescriptionStopsAtTheEndOfItsRow) {
  PtyProgram program(root_ / "WC30", root_, "/O");
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(program.wait_for("Johnny")) << program.output();
  program.type("\tY\r");
  ASSERT_TRUE(program.wait_for("ERASE all Node Paths")) << program.output();
  program.type("\tY\r");
  ASSERT_TRUE(program.wait_for("Short Description")) << program.output();
  // 19 characters on the rows of MAIN (which wraps) and of SPACE (the last);
  // the row of GAMES between them is left blank.
  program.type("Nineteen characters\r\rSpace games for all\tY\r");
  EXPECT_EQ(program.finish(), 0);
  EXPECT_EQ(read_file("LIVECAT/MAIN.HDR"), column_title_line("Nineteen character") + "\r\n");
  EXPECT_FALSE(fs::exists(root_ / "LIVECAT/GAMES.HDR"));  // nothing spilled into its row
  EXPECT_EQ(read_file("LIVECAT/SPACE.HDR"), column_title_line("Space games for all") + "\r\n");
}

}  // namespace
}  // namespace vk
