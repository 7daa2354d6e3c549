// Bad input from every side a board can give it: command tails, node drop
// files, callers' names and damaged data files. No run crashes, hangs or
// trips a sanitizer; each ends the way the board expects, and a rejected
// command touches no file but the error log.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <random>

#include "launch/drop_file.h"
#include "launch/launch_command.h"
#include "tests/program_stderr.h"
#include "tests/scratch.h"
#include "tests/stress/board.h"

namespace vk::testing {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// Every wait of a run (the lock's retries, the bulletin pauses) passes fifty times faster.
constexpr const char* kClock = "@2026-07-04 21:15:00 x50";
// This is the error ending expected whenever the configuration file cannot be read.
constexpr const char* kConfigMissing =
    "VK-MENU.CFG file missing or data wrong in file - Start Program with VK-MENU /C to Cfg";

// Bytes of every value but the three that end a text line or the text.
std::string binary_bytes(size_t n, unsigned seed, bool line_breaks) {
  // A given seed always yields the same bytes, so each damaged file can be reproduced.
  std::mt19937 random(seed);
  std::string bytes;
  while (bytes.size() < n) {
    char c = static_cast<char>(random() & 0xFF);
    // When line_breaks is false, CR, LF and Ctrl-Z are redrawn instead of kept, so the result
    // stays one text line of exactly n bytes.
    if (!line_breaks && (c == '\r' || c == '\n' || c == '\x1a')) continue;
    bytes += c;
  }
  return bytes;
}

// `end` follows every line, the last one included. LF-only or CR-only files are made by passing
// "\n" or "\r".
std::string crlf_lines(const std::vector<std::string>& lines, std::string_view end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + std::string(end);
  return text;
}

// A DOOR.SYS of 52 lines with `name` on line 10.
std::vector<std::string> door_sys_lines(const std::string& name) {
  std::vector<std::string> lines(52, "0");
  lines[0] = "COM1:";
  lines[9] = name;
  lines[35] = "alias";
  return lines;
}

// Every file of the drive with its bytes.
Files every_file(const ScratchDrive& drive) {
  Files files;
  // The walk is recursive and keeps regular files only. Names are relative to the drive root, in
  // the host's path form.
  for (const auto& e : fs::recursive_directory_iterator(drive.root())) {
    std::string name = fs::relative(e.path(), drive.root()).string();
    if (e.is_regular_file()) files[name] = drive.read(name);
  }
  return files;
}

// Splits on single blanks: a leading blank or two blanks in a row give an empty word, and a
// trailing blank adds none.
std::vector<std::string> words(std::string_view command) {
  std::vector<std::string> out;
  for (std::string_view rest = command; !rest.empty();) {
    size_t blank = rest.find(' ');
    out.emplace_back(rest.substr(0, blank));
    rest = blank == std::string_view::npos ? "" : rest.substr(blank + 1);
  }
  return out;
}

class BadInput : public ::testing::Test {
 protected:
  void SetUp() override { stress::make_board(drive.root(), 3); }

  CapturedRun run(const std::vector<std::string>& args) {
    // Each run gets the scratch root as drive C and the accelerated clock. Even a rejected command
    // must exit 0, finish before the time limit and raise no sanitizer report.
    CapturedRun r = run_vk_captured(
        args, {{drive.root(), {"VKMENU_DRIVE_C=" + drive.root()}, kClock, ""}, {}, 120});
    EXPECT_EQ(r.exit_code, 0) << r.summary();
    EXPECT_FALSE(r.timed_out) << r.summary();
    EXPECT_FALSE(r.sanitizer_report()) << r.summary();
    return r;
  }

  CapturedRun launch(const std::string& menu = "GAMES", const std::string& letter = "A",
                     int node = 1) {
    return run({menu, letter, std::to_string(node)});
  }

  Files snapshot() const { return every_file(drive); }

  std::string file(const std::string& relative) const {
    // A file that is missing reads as empty, so a log made by this run compares against "".
    return drive.exists(relative) ? drive.read(relative) : "";
  }

  void set_caller(int node, const std::string& name) {
    stress::write_drop_file(drive.root(), node, name);
  }

  ScratchDrive drive;
};

// The error-log entries a run added: "ERROR >>> message" lines only.
std::vector<std::string> logged(const std::string& before, const std::string& after) {
  std::vector<std::string> messages;
  // The log is taken to grow only at its end: only the bytes past its old length are scanned. A
  // log that shrank yields nothing.
  std::string added = after.substr(std::min(before.size(), after.size()));
  for (size_t pos = 0; (pos = added.find("ERROR >>> ", pos)) != std::string::npos;) {
    size_t end = added.find("\r\n", pos);
    // The 10 characters of "ERROR >>> " are skipped and the message runs to CR LF. An entry with
    // no CR LF takes the rest of the text, and the npos it leaves ends the scan.
    messages.push_back(added.substr(pos + 10, end - pos - 10));
    pos = end;
  }
  return messages;
}

// The names of the files that were made, changed or removed.
std::vector<std::string> changed(const Files& before, const Files& after) {
  // Made or altered files come first, then removed ones marked " (removed)"; an empty result means
  // nothing changed.
  std::vector<std::string> names;
  for (const auto& [name, bytes] : after) {
    auto old = before.find(name);
    if (old == before.end() || old->second != bytes) names.push_back(name);
  }
  for (const auto& [name, bytes] : before)
    if (!after.count(name)) names.push_back(name + " (removed)");
  return names;
}

// ---------------------------------------------------------------- command tails

// NoCommand: the dispatcher's message, nothing touched. Rejected, NodeZero:
// the command-line message logged, nothing else touched.
enum class TailEnd { NoCommand, Rejected, NodeZero, NoSuchMenu, SpecialNameTooLong, Done };

struct TailCase {
  const char* what;
  std::vector<std::string> args;
  TailEnd end;
};

std::vector<TailCase> tail_cases() {
  return {
      {"no words", {}, TailEnd::NoCommand},
      {"one empty word", {""}, TailEnd::NoCommand},
      {"all blanks", {"      "}, TailEnd::NoCommand},
      {"blank words", {" ", " ", " "}, TailEnd::NoCommand},
      {"10,000 characters, no blank", {std::string(10000, 'A')}, TailEnd::Rejected},
      {"10,000 characters of blanks after the words",
       {"GAMES A 1" + std::string(9991, ' ')},
       TailEnd::Done},
      {"10,000-character node word", {"GAMES", "A", std::string(10000, '1')}, TailEnd::Rejected},
      {"node the configuration does not hold", {"GAMES", "A", "99"}, TailEnd::Rejected},
      {"node word not a whole number", {"GAMES", "A", "1.0"}, TailEnd::Rejected},
      {"10,000-character menu name", {std::string(10000, 'M'), "A", "1"}, TailEnd::Rejected},
      {"tab between the words", {"GAMES\tA\t1"}, TailEnd::Rejected},
      {"tab in the node word", {"GAMES A\t1"}, TailEnd::Rejected},
      {"menu name longer than any board names",
       {std::string(65, 'M'), "A", "1"},
       TailEnd::Rejected},
      {"menu name of 64 characters", {std::string(64, 'M'), "A", "1"}, TailEnd::NoSuchMenu},
      {"misspelt menu", {"GAMS", "A", "1"}, TailEnd::NoSuchMenu},
      {"control character in the menu name", {"GA\x01MES", "A", "1"}, TailEnd::Rejected},
      {"escape sequence before the menu name", {"\x1b[2JGAMES", "A", "1"}, TailEnd::Rejected},
      {"bell as the door letter", {"GAMES", "\a", "1"}, TailEnd::Rejected},
      {"Ctrl-Z as the node", {"GAMES", "A", "\x1a"}, TailEnd::Rejected},
      {"escape after the node", {"GAMES", "A", "1\x1b[2J"}, TailEnd::Rejected},
      {"escape in a special name", {"/SPECIAL", "[TRADE\x1b[5mWARS]", "1"}, TailEnd::Rejected},
      {"delete character in the menu name", {"GAMES\x7f", "A", "1"}, TailEnd::Rejected},
      {"backslash up out of the directory", {"..\\GAMES", "A", "1"}, TailEnd::Rejected},
      {"backslash into a directory", {"NODE1\\DOOR", "A", "1"}, TailEnd::Rejected},
      {"backslash at the front", {"\\GAMES", "A", "1"}, TailEnd::Rejected},
      {"slash up out of the directory", {"../GAMES", "A", "1"}, TailEnd::Rejected},
      {"slash, a host path", {"/tmp/GAMES", "A", "1"}, TailEnd::Rejected},
      {"drive letter", {"C:GAMES", "A", "1"}, TailEnd::Rejected},
      {"full DOS path", {"C:\\LIVECAT\\GAMES", "A", "1"}, TailEnd::Rejected},
      {"two dots alone", {"..", "A", "1"}, TailEnd::Rejected},
      {"two dots inside", {"GA..MES", "A", "1"}, TailEnd::Rejected},
      {"node zero", {"GAMES", "A", "0"}, TailEnd::NodeZero},
      {"10,000-character special name",
       {"/SPECIAL", "[" + std::string(10000, 'X') + "]", "1"},
       TailEnd::SpecialNameTooLong},
  };
}

TEST_F(BadInput, CommandTails) {
  launch();  // the board has storage, a log and display files to protect
  for (const TailCase& c : tail_cases()) {
    SCOPED_TRACE(c.what);
    // A snapshot is taken for each case, so each case is judged only against the drive as the
    // cases before it left it.
    Files before = snapshot();
    CapturedRun r = run(c.args);
    Files after = snapshot();
    std::vector<std::string> errors =
        logged(before["LIVECAT/VK-MENU.ERR"], after["LIVECAT/VK-MENU.ERR"]);
    switch (c.end) {
      case TailEnd::NoCommand:
        EXPECT_NE(r.output.find("Must evoke program with Command Line! - See Docs!"),
                  std::string::npos)
            << r.summary();
        EXPECT_EQ(changed(before, after), std::vector<std::string>{});
        break;
      case TailEnd::Rejected:
      case TailEnd::NodeZero: {
        std::string message(c.end == TailEnd::Rejected ? kCommandIncorrect : kCommandNodeZero);
        EXPECT_EQ(errors, std::vector<std::string>{message}) << r.summary();
        // The log is taken out of both snapshots, so any other changed file shows up as a failure.
        before.erase("LIVECAT/VK-MENU.ERR");
        after.erase("LIVECAT/VK-MENU.ERR");
        EXPECT_EQ(changed(before, after), std::vector<std::string>{})
            << "a rejected command touched these files";
        break;
      }
      case TailEnd::NoSuchMenu: {
        // Nothing is created for a menu the LiveCat directory lacks.
        ASSERT_EQ(errors.size(), 1u) << r.summary();
        // The menu name may be as long as 64 characters, so only the fixed start of the message is
        // checked.
        EXPECT_TRUE(errors[0].starts_with("No menu image C:\\LIVECAT\\")) << errors[0];
        before.erase("LIVECAT/VK-MENU.ERR");
        after.erase("LIVECAT/VK-MENU.ERR");
        EXPECT_EQ(changed(before, after), std::vector<std::string>{});
        break;
      }
      // The expected message names the /SPECIAL update, and no LIVECAT/XXX.XXX may appear.
      case TailEnd::SpecialNameTooLong:  // the playing box cannot show it
        EXPECT_EQ(errors,
                  std::vector<std::string>{"Updating Game Storage File for /SPECIAL Switch"})
            << r.summary();
        EXPECT_FALSE(after.count("LIVECAT/XXX.XXX"));
        break;
      case TailEnd::Done:
        EXPECT_NE(r.output.find("All Done!"), std::string::npos) << r.summary();
        // The streamed front() runs only when the check fails, that is, only when errors is not
        // empty.
        EXPECT_TRUE(errors.empty()) << errors.front();
        break;
    }
  }
}

// ---------------------------------------------------------------- node drop files

constexpr const char* kReadingName = "Getting User's Name on Node 1";

struct DropCase {
  const char* what;
  const char* file;  // in NODE1
  std::string bytes;
  std::string expected;  // the caller counted; empty: the run fails reading the name
};

std::vector<DropCase> drop_cases() {
  std::string all_bytes;
  // The 1024 bytes run through all 256 values four times, line ends and Ctrl-Z included.
  for (int i = 0; i < 1024; ++i) all_bytes += static_cast<char>(i & 0xFF);
  std::vector<std::string> junk_lines;
  // There are 52 junk lines of 60 bytes each, drawn from seeds 100 to 151, with no byte that would
  // end a line.
  for (unsigned i = 0; i < 52; ++i) junk_lines.push_back(binary_bytes(60, 100 + i, false));
  std::string megabyte_name(1 << 20, 'Q');
  std::vector<std::string> sys = door_sys_lines("PLAIN NAME");
  std::string ctrl_z_early = crlf_lines({sys.begin(), sys.begin() + 5}) + "\x1a" +
                             crlf_lines({sys.begin() + 5, sys.end()});
  return {
      {"empty DOOR.SYS", "DOOR.SYS", "", ""},
      {"DOOR.SYS of nine lines", "DOOR.SYS", crlf_lines(std::vector<std::string>(9, "0")), ""},
      {"SFDOORS.DAT of one line", "SFDOORS.DAT", "1\r\n", ""},
      {"empty door.org before a good door.sys", "DOOR.ORG", "", ""},
      {"binary: every byte value", "DOOR.SYS", all_bytes, ""},
      {"binary lines", "DOOR.SYS", crlf_lines(junk_lines), clean_player_name(junk_lines[9])},
      {"1 MB on one line", "DOOR.SYS", std::string(1 << 20, 'Z'), ""},
      // No drop file is this large: it is refused whole, not read.
      {"1 MB name on line 10", "DOOR.SYS", crlf_lines(door_sys_lines(megabyte_name)), ""},
      {"LF-only lines", "DOOR.SYS", crlf_lines(door_sys_lines("LF ONLY"), "\n"), "LF ONLY"},
      {"CR-only lines", "DOOR.SYS", crlf_lines(door_sys_lines("CR ONLY"), "\r"), "CR ONLY"},
      {"Ctrl-Z-ended", "DOOR.SYS", crlf_lines(door_sys_lines("CTRL Z END")) + "\x1a", "CTRL Z END"},
      {"Ctrl-Z-ended without a last line end", "DOOR.SYS",
       crlf_lines({sys.begin(), sys.begin() + 9}) + "NO LAST END\x1a", "NO LAST END"},
      {"Ctrl-Z before line 10", "DOOR.SYS", ctrl_z_early, ""},
      {"SFDOORS.DAT, LF-only", "SFDOORS.DAT", "1\nspit fire\n", "SPIT FIRE"},
  };
}

TEST_F(BadInput, DropFiles) {
  launch();
  for (const DropCase& c : drop_cases()) {
    SCOPED_TRACE(c.what);
    // NODE1 is emptied for each case, so only this case's drop file is there.
    fs::remove_all(drive.host("NODE1"));
    // A drop file naming GOOD DOOR SYS is written first, so the empty DOOR.ORG sits beside it. The
    // case still expects the run to fail on the name.
    if (std::string(c.file) == "DOOR.ORG") set_caller(1, "GOOD DOOR SYS");
    drive.write("NODE1/" + std::string(c.file), c.bytes);
    std::string users = file("LIVECAT/VK-USER.STR"), errors = file("LIVECAT/VK-MENU.ERR");
    CapturedRun r = launch();
    std::vector<std::string> messages = logged(errors, file("LIVECAT/VK-MENU.ERR"));
    // A run that fails on the name logs only kReadingName and leaves the user storage exactly as
    // it was.
    if (c.expected.empty()) {
      EXPECT_EQ(messages, std::vector<std::string>{kReadingName}) << r.summary();
      EXPECT_EQ(file("LIVECAT/VK-USER.STR"), users);
      continue;
    }
    EXPECT_NE(r.output.find("All Done!"), std::string::npos) << r.summary();
    EXPECT_TRUE(messages.empty());
    std::string now = file("LIVECAT/VK-USER.STR");
    // Earlier bytes must be untouched, and the caller must be appended as one new record with a
    // count of 1.
    EXPECT_EQ(now.substr(0, users.size()), users);
    EXPECT_EQ(now.substr(users.size()), c.expected + ",1\r\n");
  }
}

// ---------------------------------------------------------------- callers' names

// The files callers see: hello files, the menu pictures, the bulletins.
const std::vector<std::string>& shown_files() {
  static const std::vector<std::string> files = {
      "DISP/HELLO1.BBS",   "DISP/HELLO1.ASC", "LIVECAT/GAMES.ASC",
      "LIVECAT/GAMES.SCR", "BULL/WCPRO.BBS",  "BULL/BULL12.BBS",
      "BULL/BULL50.BBS",   "VK-USER.SCR",     "VK-GAME.SCR"};
  return files;
}

// Control bytes other than the line ends and the escape of the system's own sequences.
bool stray_control_bytes(const std::string& bytes) {
  for (char c : bytes) {
    unsigned char u = static_cast<unsigned char>(c);
    // ESC (27) is allowed because the board's own colour sequences use it; DEL (127) counts as a
    // control byte.
    if ((u < 32 && u != '\r' && u != '\n' && u != 27) || u == 127) return true;
  }
  return false;
}

TEST_F(BadInput, CallersNamesWithCommasControlsEscapesAnd8BitLetters) {
  const std::string escape_name = "\x1b[31mred baron\x1b[0m";
  // These bytes are not upper-cased: the expected record at the check below keeps them exactly as
  // given.
  const std::string umlaut_name = "J\x9aRGEN M\x81LLER";  // CP437 capital U and small u umlaut
  struct Launch {
    std::string caller;
    const char* door;
  } launches[] = {
      {"ANN ARBOR", "A"},
      {"ANN,ARBOR", "A"},
      {"BOB BAKER", "B"},
      {"BOB\tBAKER\a", "B"},
      {std::string("EVE\0EVANS", 9), "B"},
      {escape_name, "C"},
      {umlaut_name, "D"},
  };
  for (const Launch& l : launches) {
    // Each launch replaces node 1's caller. The door letter puts ANN's and BOB's launches on the
    // same record.
    set_caller(1, l.caller);
    EXPECT_NE(launch("GAMES", l.door).output.find("All Done!"), std::string::npos) << l.caller;
  }
  // The bulletin runs build the shown files that the loop below inspects.
  for (const char* job : {"/B", "/A"})
    EXPECT_NE(run({job}).output.find("All Done!"), std::string::npos) << job;

  // A comma or a control character counts its caller on the one line.
  std::string users = file("LIVECAT/VK-USER.STR");
  // "ANN,ARBOR" is expected to join "ANN ARBOR" as a second play. The tab, the bell, the NUL and
  // the ESC bytes turn into blanks or drop off the ends, and the escape name is upper-cased, as
  // the expected texts show.
  EXPECT_NE(users.find("\r\nANN ARBOR,2\r\n"), std::string::npos) << users;
  EXPECT_NE(users.find("\r\nBOB BAKER,2\r\n"), std::string::npos) << users;
  EXPECT_NE(users.find("\r\nEVE EVANS,1\r\n"), std::string::npos) << users;
  EXPECT_NE(users.find("\r\n[31MRED BARON [0M,1\r\n"), std::string::npos) << users;
  EXPECT_NE(users.find("\r\n" + umlaut_name + ",1\r\n"), std::string::npos) << users;
  EXPECT_EQ(users.find("ANN,"), std::string::npos);

  for (const std::string& name : shown_files()) {
    SCOPED_TRACE(name);
    std::string bytes = file(name);
    ASSERT_FALSE(bytes.empty());
    EXPECT_FALSE(stray_control_bytes(bytes));
    // The caller's sequences appear here upper-cased, so the ESC followed by "[31M" or "[0M" could
    // only come from the caller's name.
    EXPECT_EQ(bytes.find("\x1b[31M"), std::string::npos) << "the caller's escape reached it";
    EXPECT_EQ(bytes.find("\x1b[0M"), std::string::npos) << "the caller's escape reached it";
    if (name != "VK-GAME.SCR") {  // the door list names no caller
      EXPECT_NE(bytes.find("[31MRED BARON [0M"), std::string::npos);
      EXPECT_NE(bytes.find(umlaut_name), std::string::npos);
    }
  }
}

// ---------------------------------------------------------------- damaged data files

enum class Damage { Empty, Truncated, Binary, BinaryLines };

std::string damaged(const std::string& bytes, Damage damage, unsigned seed) {
  switch (damage) {
    case Damage::Empty:
      return "";
    case Damage::Truncated:  // cut inside a line
      // The cut lands inside a line: 100 bytes keep their first 53.
      return bytes.substr(0, bytes.size() / 2 + 3);
    case Damage::Binary:
      // Unlike BinaryLines, these 2000 bytes may hold CR, LF and Ctrl-Z anywhere.
      return binary_bytes(2000, seed, true);
    case Damage::BinaryLines: {
      std::vector<std::string> lines;
      // The file gets 40 lines of 50 bytes each, drawn from seeds seed to seed+39.
      for (unsigned i = 0; i < 40; ++i) lines.push_back(binary_bytes(50, seed + i, false));
      return crlf_lines(lines);
    }
  }
  // This is reached only by a value outside the four cases, which is returned undamaged.
  return bytes;
}

const char* damage_name(Damage damage) {
  switch (damage) {
    case Damage::Empty:
      return "empty";
    case Damage::Truncated:
      return "truncated";
    case Damage::Binary:
      return "binary";
    case Damage::BinaryLines:
      return "binary lines";
  }
  return "";
}

// The files of a board that hold its history.
const std::vector<std::string>& data_files() {
  static const std::vector<std::string> files = {"LIVECAT/VK-USER.STR",  "LIVECAT/VK-MENU.STR",
                                                 "LIVECAT/GAMES.STR",    "LIVECAT/CARDS.STR",
                                                 "LIVECAT/VELOTRAK.LOG", "LIVECAT/VK-MENU.ERR"};
  return files;
}

// A board with a history: launches on both menus from three nodes, an
// exclusion file and bulletins.
void make_history(const std::string& root) {
  stress::make_board(root, 3);
  stress::write_file(root + "/LIVECAT/EXCLUDE.VKM", "bye\r\nSCORE\r\n");
  // The words of "BAD 1" name no real menu, which gives the history its one error-log entry.
  for (const char* command : {"GAMES A 1", "GAMES B 2", "CARDS A 3", "GAMES A 2", "CARDS C 1",
                              "GAMES D 3", "CARDS A 2", "BAD 1", "GAMES C 1"})
    EXPECT_EQ(
        run_vk_captured(words(command), {{root, {"VKMENU_DRIVE_C=" + root}, kClock, ""}, {}, 120})
            .exit_code,
        0);
}

// How a run on `drive` ended: "All Done!", or the message the error exit
// logged (in the LiveCat directory or, before the configuration is read, in
// the drive's root) or showed because the log itself could not be written.
class Ending {
 public:
  // Both error logs are read when the Ending is built, before the run, so of() sees only that
  // run's entries.
  explicit Ending(const ScratchDrive& drive) : drive_(drive), logs_(logs()) {}

  std::string of(const CapturedRun& r) const {
    // "All Done!" on screen decides the ending, whatever the logs hold.
    if (r.output.find("All Done!") != std::string::npos) return "All Done!";
    std::vector<std::string> messages, now = logs();
    for (size_t i = 0; i < now.size(); ++i) {
      std::vector<std::string> added = logged(logs_[i], now[i]);
      messages.insert(messages.end(), added.begin(), added.end());
    }
    size_t shown = r.output.find("The error log could not be written");
    if (shown != std::string::npos &&
        (shown = r.output.find("ERROR >>> ", shown)) != std::string::npos)
      messages.push_back(r.output.substr(shown + 10, r.output.find('\n', shown) - shown - 10));
    // Any count other than one becomes "(n messages)", which matches no expected ending.
    if (messages.size() != 1) return "(" + std::to_string(messages.size()) + " messages)";
    return messages.front();
  }

 private:
  std::vector<std::string> logs() const {
    std::vector<std::string> texts;
    // The root log is written before the configuration is read; the LiveCat one is written after.
    for (const char* log : {"VK-MENU.ERR", "LIVECAT/VK-MENU.ERR"})
      texts.push_back(drive_.exists(log) ? drive_.read(log) : "");
    return texts;
  }
  const ScratchDrive& drive_;
  std::vector<std::string> logs_;
};

constexpr const char* kDone = "All Done!";
constexpr const char* kNoLock = "Checking That Files Are Available";

struct DataCase {
  const char* file;
  Damage damage;
  const char* launches_end;   // both launches, GAMES A 1 and CARDS B 2
  const char* bulletins_end;  // /B, then /A
};

// A configuration of binary lines names a LiveCat directory that does not
// exist: the lock cannot be made there, nor the error log. A user storage
// file of binary bytes begins with a "date" longer than the report's frame,
// which the report shows cut to the frame.
const DataCase kDataCases[] = {
    {"VK-MENU.CFG", Damage::Empty, kConfigMissing, kConfigMissing},
    {"VK-MENU.CFG", Damage::Truncated, kConfigMissing, kConfigMissing},
    {"VK-MENU.CFG", Damage::Binary, kConfigMissing, kConfigMissing},
    {"VK-MENU.CFG", Damage::BinaryLines, kNoLock, kNoLock},
    {"LIVECAT/GAMES.IMG", Damage::Empty, kDone, kDone},
    {"LIVECAT/GAMES.IMG", Damage::Truncated, kDone, kDone},
    {"LIVECAT/GAMES.IMG", Damage::Binary, kDone, kDone},
    {"LIVECAT/GAMES.IMG", Damage::BinaryLines, kDone, kDone},
    {"LIVECAT/GAMES.HDR", Damage::Empty, kDone, kDone},
    {"LIVECAT/GAMES.HDR", Damage::Truncated, kDone, kDone},
    {"LIVECAT/GAMES.HDR", Damage::Binary, kDone, kDone},
    {"LIVECAT/GAMES.HDR", Damage::BinaryLines, kDone, kDone},
    {"LIVECAT/VK-USER.STR", Damage::Empty, kDone, kDone},
    {"LIVECAT/VK-USER.STR", Damage::Truncated, kDone, kDone},
    {"LIVECAT/VK-USER.STR", Damage::Binary, kDone, kDone},
    {"LIVECAT/VK-USER.STR", Damage::BinaryLines, kDone, kDone},
    {"LIVECAT/VK-MENU.STR", Damage::Empty, kDone, kDone},
    {"LIVECAT/VK-MENU.STR", Damage::Truncated, kDone, kDone},
    {"LIVECAT/VK-MENU.STR", Damage::Binary, kDone, kDone},
    {"LIVECAT/VK-MENU.STR", Damage::BinaryLines, kDone, kDone},
    {"LIVECAT/GAMES.STR", Damage::Empty, kDone, kDone},
    {"LIVECAT/GAMES.STR", Damage::Truncated, kDone, kDone},
    {"LIVECAT/GAMES.STR", Damage::Binary, kDone, kDone},
    {"LIVECAT/GAMES.STR", Damage::BinaryLines, kDone, kDone},
    {"LIVECAT/VELOTRAK.LOG", Damage::Empty, kDone, kDone},
    {"LIVECAT/VELOTRAK.LOG", Damage::Truncated, kDone, kDone},
    {"LIVECAT/VELOTRAK.LOG", Damage::Binary, kDone, kDone},
    {"LIVECAT/VELOTRAK.LOG", Damage::BinaryLines, kDone, kDone},
    {"LIVECAT/EXCLUDE.VKM", Damage::Empty, kDone, kDone},
    {"LIVECAT/EXCLUDE.VKM", Damage::Truncated, kDone, kDone},
    {"LIVECAT/EXCLUDE.VKM", Damage::Binary, kDone, kDone},
    {"LIVECAT/EXCLUDE.VKM", Damage::BinaryLines, kDone, kDone},
    {"LIVECAT/VK-MENU.ERR", Damage::Empty, kDone, kDone},
    {"LIVECAT/VK-MENU.ERR", Damage::Truncated, kDone, kDone},
    {"LIVECAT/VK-MENU.ERR", Damage::Binary, kDone, kDone},
    {"LIVECAT/VK-MENU.ERR", Damage::BinaryLines, kDone, kDone},
};

// True when the text begins with a date line, MM-DD-YYYY.
bool is_date_line(const std::string& text) {
  // A '9' in the shape means any digit; every other character, CR LF included, must match exactly.
  const std::string_view shape = "99-99-9999\r\n";
  if (text.size() < shape.size()) return false;
  for (size_t i = 0; i < shape.size(); ++i)
    if (shape[i] == '9' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != shape[i])
      return false;
  return true;
}

TEST(BadDataFiles, EndAsExpectedWithoutLosingOtherData) {
  ScratchDrive history;
  make_history(history.root());
  ASSERT_TRUE(history.exists("LIVECAT/VK-MENU.ERR"));  // the board's one bad command
  ASSERT_TRUE(history.exists("DISP/HELLO1.BBS"));

  // The seed is bumped before each use, so the cases draw from seeds 2 onward and each damage
  // differs.
  unsigned seed = 1;
  for (const DataCase& c : kDataCases) {
    SCOPED_TRACE(std::string(c.file) + ", " + damage_name(c.damage));
    ScratchDrive drive;
    // Each case damages a fresh copy of the same history, so no case sees another's damage.
    fs::copy(history.root(), drive.root(), fs::copy_options::recursive);
    drive.write(c.file, damaged(drive.read(c.file), c.damage, ++seed));
    std::map<std::string, std::string> before;
    // The baseline is read after the damage, so a damaged file is measured against its damaged
    // bytes.
    for (const std::string& name : data_files()) before[name] = drive.read(name);
    Files whole_drive = every_file(drive);

    auto run_board = [&](const std::vector<std::string>& args) {
      SCOPED_TRACE(args.front());
      // The Ending is built before the run so that it records the logs as they were.
      Ending ending(drive);
      CapturedRun r = run_vk_captured(
          args, {{drive.root(), {"VKMENU_DRIVE_C=" + drive.root()}, kClock, ""}, {}, 120});
      EXPECT_EQ(r.exit_code, 0) << r.summary();
      EXPECT_FALSE(r.timed_out) << r.summary();
      EXPECT_FALSE(r.sanitizer_report()) << r.summary();
      return ending.of(r);
    };
    // Both launches of a case must end alike, and so must both bulletin runs.
    EXPECT_EQ(run_board({"GAMES", "A", "1"}), c.launches_end);
    EXPECT_EQ(run_board({"CARDS", "B", "2"}), c.launches_end);
    EXPECT_EQ(run_board({"/B"}), c.bulletins_end);
    EXPECT_EQ(run_board({"/A"}), c.bulletins_end);

    const bool binary = c.damage == Damage::Binary || c.damage == Damage::BinaryLines;
    // No history file may shrink, except a file that was itself filled with binary bytes.
    for (const auto& [name, bytes] : before) {
      std::string now = drive.read(name);
      // A changed menu image resets the menu's storage, as it should.
      if ((name == c.file && binary) ||
          (name == "LIVECAT/GAMES.STR" && std::string(c.file) == "LIVECAT/GAMES.IMG"))
        continue;
      EXPECT_GE(now.size(), bytes.size()) << name << " lost data";
    }
    for (const char* totals : {"LIVECAT/VK-USER.STR", "LIVECAT/VK-MENU.STR"}) {
      // A totals file overwritten with binary bytes is exempt from the date-line check.
      if (c.file == std::string(totals) && binary) continue;
      EXPECT_TRUE(is_date_line(drive.read(totals))) << totals << " lost its date line";
    }
    // Every line of both menu storage files must still hold a comma after all four runs.
    for (const char* menu : {"LIVECAT/GAMES.STR", "LIVECAT/CARDS.STR"})
      for (const std::string& line : text_lines(drive.read(menu)))
        EXPECT_NE(line.find(','), std::string::npos) << menu << ": " << line;

    // The reset rewrites every count whatever the files held.
    // A run that stops before the lock is taken touches nothing but an error log.
    if (c.launches_end == kConfigMissing || c.launches_end == kNoLock) {
      // Both error logs are dropped from the two snapshots, so only the other files are compared.
      Files now = every_file(drive);
      for (Files* files : {&now, &whole_drive})
        for (const char* log : {"VK-MENU.ERR", "LIVECAT/VK-MENU.ERR"}) files->erase(log);
      EXPECT_EQ(changed(whole_drive, now), std::vector<std::string>{});
    }

    // /ZERO runs last, after the comparison above, and must end as the bulletin runs did.
    EXPECT_EQ(run_board({"/ZERO"}), c.bulletins_end);
  }
}

}  // namespace
}  // namespace vk::testing
