// The report job run as a sysop runs it, on a small board whose log was
// built by hand: several weeks of launches, the sysop's own, a /SPECIAL
// door, a damaged record and a partial last record. Every figure below was
// counted by hand from the lines of kLog.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "tests/program_stderr.h"
#include "tests/scratch.h"

namespace vk::testing {
namespace {

// Saturday 4 July 2026: --days 7 is 28 June to 4 July.
constexpr const char* kToday = "@2026-07-04 21:15:00";

std::string record(const std::string& player, const std::string& door, const std::string& date,
                   const std::string& time) {
  std::string line(78, ' ');
  line.replace(3, player.size(), player);
  line.replace(29, door.size(), door);
  line.replace(59, 8, date);
  line.replace(70, 5, time);
  return line + "\r\n";
}

const std::string kLog =
    // Before the week.
    record("DIDE VEVU", "Chess", "07-04-93", "21:15") +  // 1993, in the year window
    record("ANN ARBOR", "Trade Wars 2002", "06-10-26", "20:00") +
    record("CY CORMORANT", "Chess", "06-15-26", "09:30") +
    record("TOBIN KESTRELBY", "Legend of the Red Dragon", "06-20-26", "23:59") +
    // The week: eight launches.
    record("ANN ARBOR", "Trade Wars 2002", "06-28-26", "00:05") +
    record("BOB BRISK", "Trade Wars 2002", "06-28-26", "21:10") +
    record("CY CORMORANT", "Legend of the Red Dragon", "06-30-26", "21:45") +
    record("CY CORMORANT", "Chess", "13-45-26", "21:50") +  // damaged: no such date
    "a line a text editor left\r\n" +                       // damaged: no record
    record("TOBIN KESTRELBY", "Legend of the Red Dragon", "07-01-26", "12:00") +
    record("TOBIN KESTRELBY", "TRADE WARS", "07-01-26", "12:30") +  // /SPECIAL
    record("CY CORMORANT", "Trade Wars 2002", "07-02-26", "21:00") +
    record("ANN ARBOR", "TRADE WARS", "07-03-26", "08:15") +
    record("CY CORMORANT", "Legend of the Red Dragon", "07-04-26", "21:14") +
    // After today (a clock set wrong on a node).
    record("BOB BRISK", "Chess", "07-05-26", "10:00") +
    // An append a crash cut short.
    record("ANN ARBOR", "Chess", "07-04-26", "21:15").substr(0, 40);

class Report : public ::testing::Test {
 protected:
  void SetUp() override {
    // Called again by tests that damage the board: it starts afresh.
    std::filesystem::remove_all(drive.host("LIVECAT"));
    std::string cfg;
    for (const char* line : {"Tobin Kestrelby", "The Amber Harbor", "", "2,1", "", "", "", "", "N",
                             "N", "C:\\LIVECAT", "C:\\BULL\\STATS.BBS", "C:\\BULL\\BULL12.BBS",
                             "C:\\BULL\\BULL50.BBS", "", "C:\\NODE1", "C:\\NODE2"})
      cfg += std::string(line) + "\r\n";
    drive.write("VK-MENU.CFG", cfg);
    // Bulletin order: LORD 20, then Trade Wars 2002 and Chess at 12 in the
    // order the exchange sort leaves them, then TRADE WARS.
    drive.write("LIVECAT/VK-MENU.STR",
                "06-01-2026\r\nTrade Wars 2002,12\r\nLegend of the Red Dragon,20\r\n"
                "TRADE WARS,3\r\nChess,12\r\n");
    // The sysop first, unranked; then CY; then BOB before ANN, as the
    // exchange sort leaves two callers of one launch.
    drive.write("LIVECAT/VK-USER.STR",
                "06-01-2026\r\nANN ARBOR,1\r\nTOBIN KESTRELBY,30\r\nBOB BRISK,1\r\n"
                "CY CORMORANT,2\r\n");
    drive.write("LIVECAT/VELOTRAK.LOG", kLog);
  }

  CapturedRun report(std::vector<std::string> args) {
    args.insert(args.begin(), "--report");
    CapturedRun r = run_vk_captured(
        args, {{drive.root(), {"VKMENU_DRIVE_C=" + drive.root()}, kToday, ""}, {}, 60});
    EXPECT_FALSE(r.timed_out) << r.summary();
    EXPECT_FALSE(r.sanitizer_report()) << r.summary();
    return r;
  }

  // Every file of the board with its bytes.
  std::map<std::string, std::string> board_files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(drive.root()))
      if (entry.is_regular_file())
        files[entry.path().string()] =
            drive.read(std::filesystem::relative(entry.path(), drive.root()).string());
    return files;
  }

  ScratchDrive drive;
};

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(Report, JsonHoldsTheFiguresCountedByHand) {
  CapturedRun r = report({"--days", "7", "--format", "json"});
  ASSERT_EQ(r.exit_code, 0) << r.summary();
  EXPECT_EQ(r.errors, "");
  const std::string& json = r.output;
  for (
      const char* part : {
          R"("board": "THE AMBER HARBOR")",
          R"("made": "2026-07-04 21:15")",
          R"("first": "2026-06-28")",
          R"("last": "2026-07-04")",
          R"("days": 7)",
          // The log: thirteen records with a date and a time, eight of them
          // in the week; two damaged lines and the partial one passed over.
          R"("records": 13)",
          R"("in_period": 8)",
          R"("damaged": 2)",
          R"("partial": 1)",
          R"("launches": 8,)",
          R"("callers": 4,)",
          R"("doors": 3,)",
          // Three doors of three launches... ranked by launches, then name.
          R"({"rank": 1, "name": "Legend of the Red Dragon", "launches": 3, "callers": 2})",
          R"({"rank": 2, "name": "Trade Wars 2002", "launches": 3, "callers": 3})",
          R"({"rank": 3, "name": "TRADE WARS", "launches": 2, "callers": 2})",
          // The sysop's two launches count above, but take no place here.
          R"({"rank": 1, "name": "CY CORMORANT", "launches": 3})",
          R"({"rank": 2, "name": "ANN ARBOR", "launches": 2})",
          R"({"rank": 3, "name": "BOB BRISK", "launches": 1})",
          R"({"date": "2026-06-28", "launches": 2})",
          R"({"date": "2026-06-29", "launches": 0})",
          R"({"date": "2026-06-30", "launches": 1})",
          R"({"date": "2026-07-01", "launches": 2})",
          R"({"date": "2026-07-04", "launches": 1})",
          R"("per_hour": [1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0])",
          // All time, as the bulletins rank it.
          R"("since": "06-01-2026")",
          R"("since_date": "2026-06-01")",
          R"("launches": 47,)",
          R"({"rank": 1, "name": "Legend of the Red Dragon", "launches": 20})",
          R"({"rank": 2, "name": "Trade Wars 2002", "launches": 12})",
          R"({"rank": 3, "name": "Chess", "launches": 12})",
          R"({"rank": 4, "name": "TRADE WARS", "launches": 3})",
          R"("launches": 34,)",
          R"({"rank": null, "name": "TOBIN KESTRELBY", "launches": 30})",
          R"({"rank": 1, "name": "CY CORMORANT", "launches": 2})",
          R"({"rank": 2, "name": "BOB BRISK", "launches": 1})",
          R"({"rank": 3, "name": "ANN ARBOR", "launches": 1})",
      })
    EXPECT_TRUE(has(json, part)) << part << "\n" << json;
  EXPECT_FALSE(has(json, R"("name": "TOBIN KESTRELBY", "launches": 2})"));
  if (on_path("python3")) {
    drive.write("report.json", json);
    EXPECT_EQ(
        std::system(("python3 -m json.tool " + drive.host("report.json") + " >/dev/null").c_str()),
        0)
        << "not valid JSON";
  }
}

TEST_F(Report, APeriodOfDatesCountsOnlyItsDays) {
  CapturedRun r =
      report({"--since", "2026-06-01", "--until", "2026-06-30", "--format", "json", "--top", "1"});
  ASSERT_EQ(r.exit_code, 0) << r.summary();
  for (const char* part : {R"("days": 30)", R"("in_period": 6)", R"("launches": 6,)",
                           R"({"rank": 1, "name": "Trade Wars 2002", "launches": 3, "callers": 2})",
                           R"({"rank": 1, "name": "ANN ARBOR", "launches": 2})"})
    EXPECT_TRUE(has(r.output, part)) << part << "\n" << r.output;
  // --top 1: one place in each of the period's rankings; all time lists every record.
  const std::string period = r.output.substr(0, r.output.find("\"all_time\""));
  EXPECT_FALSE(has(period, R"("rank": 2)")) << period;
  EXPECT_TRUE(has(r.output, R"({"rank": 4, "name": "TRADE WARS", "launches": 3})"));
}

TEST_F(Report, TextAnsAndHtmlCarryTheSameFigures) {
  CapturedRun text = report({"--days", "7"});
  ASSERT_EQ(text.exit_code, 0) << text.summary();
  for (const std::regex& row :
       {std::regex(R"(\n +1  Legend of the Red Dragon +3 +2\n)"),
        std::regex(R"(\n +2  Trade Wars 2002 +3 +3\n)"), std::regex(R"(\n +3  TRADE WARS +2 +2\n)"),
        std::regex(R"(\n +1  CY CORMORANT +3\n)"), std::regex(R"(\n +3  BOB BRISK +1\n)"),
        std::regex(R"(Sun 2026-06-28 +2  #+\n)"), std::regex(R"(Mon 2026-06-29 +0  \n)"),
        std::regex(R"(21:00-21:59 +4  #+\n)"),
        std::regex(R"(8 launches by 4 different callers of 3)"),
        std::regex(R"(\n +TOBIN KESTRELBY \(sysop, no rank\) +30\n)"),
        std::regex(R"(13 records read, 8 of them in the period)"),
        std::regex(R"(2 damaged lines and 1 partial last record skipped)")})
    EXPECT_TRUE(std::regex_search(text.output, row)) << text.output;
  std::istringstream lines(text.output);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;

  CapturedRun ans = report({"--days", "7", "--format", "ans", "--output", drive.host("week.ans")});
  ASSERT_EQ(ans.exit_code, 0) << ans.summary();
  EXPECT_EQ(ans.output, "");
  const std::string bulletin = drive.read("week.ans");
  const std::string yellow = "\x1b[33m", white = "\x1b[0;1m";  // COLOR CODES 2,1
  EXPECT_EQ(bulletin.substr(0, 6), "\x1b[2J\r\n");
  // A ranked row in the second colour: rank, name in 25 columns, launches
  // in 8 and callers in 7, between the frame's sides 58 columns apart.
  auto row = [&](const std::string& rank, std::string name, const std::string& launches,
                 const std::string& callers) {
    name.resize(25, ' ');
    std::string inner = "    " + std::string(3 - rank.size(), ' ') + rank + ". " + name + "  " +
                        std::string(8 - launches.size(), ' ') + launches + "  " +
                        std::string(7 - callers.size(), ' ') + callers;
    inner.resize(58, ' ');
    return std::string(10, ' ') + white + "\xB3" + inner + "\xB3" + white + "\r\n";
  };
  for (const std::string& line :
       {row("1", "Legend of the Red Dragon", "3", "2"), row("2", "Trade Wars 2002", "3", "3"),
        row("3", "TRADE WARS", "2", "2"), row("1", "CY CORMORANT", "3", ""),
        row("3", "BOB BRISK", "1", "")})
    EXPECT_TRUE(has(bulletin, line)) << line;
  for (const char* title : {"TOP DOORS", "TOP PLAYERS", "06-28-2026 to 07-04-2026 (7 days)",
                            "Total Live Doors Entered =  8", "Different Players =  4"}) {
    const size_t at = bulletin.find(title);
    ASSERT_NE(at, std::string::npos) << title;
    const size_t line = bulletin.rfind("\r\n", at) + 2;
    EXPECT_EQ(bulletin.substr(line, 16), std::string(10, ' ') + yellow + "\xB3") << title;
  }
  EXPECT_FALSE(has(bulletin, "TOBIN"));

  CapturedRun html = report({"--days", "7", "--format", "html"});
  ASSERT_EQ(html.exit_code, 0) << html.summary();
  for (const char* part :
       {"<td class=\"rank\">1</td><td class=\"name\">Legend of the Red Dragon</td>"
        "<td class=\"launches\">3</td><td class=\"callers\">2</td>",
        "<td class=\"rank\">3</td><td class=\"name\">TRADE WARS</td>"
        "<td class=\"launches\">2</td><td class=\"callers\">2</td>",
        "<td class=\"rank\">1</td><td class=\"name\">CY CORMORANT</td><td "
        "class=\"launches\">3</td>",
        "<b id=\"launches\">8</b>", "<b id=\"callers\">4</b>", "<b id=\"doors\">3</b>",
        "data-launches=\"4\"", "13 records read, 8 in the period; 2 damaged lines and 1 partial"})
    EXPECT_TRUE(has(html.output, part)) << part;
  // Self-contained: nothing is fetched from anywhere.
  for (const char* outside : {"http:", "https:", "src=", "@import", "url("})
    EXPECT_FALSE(has(html.output, outside)) << outside;
}

TEST_F(Report, ReadsWithoutAnyLockAndWritesNothingButItsOutput) {
  const auto before = board_files();
  // A node holds the lock file and is sorting the callers' totals; the
  // configuration editor holds VK-MENU.CFG.
  drive.write("LIVECAT/XXX.XXX", "Dummy Lock File for VK-MENU\r\n");
  const auto locked = board_files();
  int held[3];
  const char* files[] = {"LIVECAT/XXX.XXX", "LIVECAT/VK-USER.STR", "VK-MENU.CFG"};
  for (int k = 0; k < 3; ++k) {
    held[k] = ::open(drive.host(files[k]).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held[k], LOCK_EX | LOCK_NB), 0);
  }
  CapturedRun r = report({"--days", "7", "--format", "json"});
  EXPECT_EQ(r.exit_code, 0) << r.summary();
  EXPECT_TRUE(has(r.output, R"("in_period": 8)"));
  EXPECT_EQ(board_files(), locked);
  for (int fd : held) ::close(fd);
  (void)before;

  // A file of its own is the one thing it writes, whole, under the name given.
  std::filesystem::remove(drive.host("LIVECAT/XXX.XXX"));
  drive.mkdir("www");
  CapturedRun out = report({"--format", "html", "--output", "www/doors-this-week.html"});
  EXPECT_EQ(out.exit_code, 0) << out.summary();
  auto after = board_files();
  EXPECT_EQ(after.size(), before.size() + 1);
  EXPECT_TRUE(has(after[drive.host("www/doors-this-week.html")], "</html>"));
}

TEST_F(Report, FaultsSayWhatFailedWhichFileAndWhatToDo) {
  struct Case {
    std::vector<std::string> args;
    std::function<void()> damage;
    std::vector<std::string> said;
  } cases[] = {
      {{"--days", "7"},
       [this] { std::filesystem::remove(drive.host("VK-MENU.CFG")); },
       {"cannot open VK-MENU.CFG", "VK-MENU /C"}},
      {{"--days", "7"},
       [this] { std::filesystem::remove_all(drive.host("LIVECAT")); },
       {"path not found: C:\\LIVECAT\\VK-MENU.STR", "line 11 of VK-MENU.CFG"}},
      {{"--days", "7"},
       [this] {
         std::filesystem::remove(drive.host("LIVECAT/VK-USER.STR"));
         drive.mkdir("LIVECAT/VK-USER.STR");
       },
       {"cannot open C:\\LIVECAT\\VK-USER.STR", "line 11 of VK-MENU.CFG"}},
      {{"--output", "/nonexistent-dir/report.txt"},
       [] {},
       {"cannot write /nonexistent-dir/report.txt: No such file",
        "directory of the --output file"}},
      {{"--since", "2099-01-01"}, [] {}, {"no day", "between 1980 and 2079"}},
  };
  for (Case& c : cases) {
    SetUp();
    c.damage();
    CapturedRun r = report(c.args);
    EXPECT_EQ(r.exit_code, 1) << r.summary();
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
    EXPECT_EQ(r.errors.rfind("vk-menu: ", 0), 0u) << r.errors;
    for (const std::string& part : c.said)
      EXPECT_TRUE(has(r.errors, part)) << part << ": " << r.errors;
    EXPECT_FALSE(
        drive.exists("LIVECAT/VK-MENU.ERR"));  // the error log is a run's, not the report's
  }
  // A log or totals file not there yet is no fault: on a board before its
  // first launch nothing has been counted. Each is said to be missing.
  SetUp();
  std::filesystem::remove(drive.host("LIVECAT/VELOTRAK.LOG"));
  CapturedRun none = report({"--format", "json"});
  EXPECT_EQ(none.exit_code, 0) << none.summary();
  EXPECT_TRUE(has(none.output, R"("found": false)"));
  EXPECT_FALSE(drive.exists("LIVECAT/VELOTRAK.LOG"));
  for (const char* file : {"LIVECAT/VK-MENU.STR", "LIVECAT/VK-USER.STR"})
    std::filesystem::remove(drive.host(file));
  CapturedRun json = report({"--format", "json"});
  EXPECT_EQ(json.exit_code, 0) << json.summary();
  std::size_t missing = 0;
  for (std::size_t at = 0; (at = json.output.find(R"("found": false)", at)) != std::string::npos;
       ++at)
    ++missing;
  EXPECT_EQ(missing, 3u) << json.output;
  EXPECT_TRUE(has(json.output, R"("entries": 0)"));
  CapturedRun text = report({"--format", "text"});
  EXPECT_EQ(text.exit_code, 0) << text.summary();
  EXPECT_TRUE(has(text.output, "callers: VK-USER.STR not found: no launch has been counted yet"));
  CapturedRun html = report({"--format", "html"});
  EXPECT_EQ(html.exit_code, 0) << html.summary();
  EXPECT_TRUE(has(html.output, "Doors: VK-MENU.STR not found: no launch has been counted yet."));
  EXPECT_FALSE(drive.exists("LIVECAT/VK-MENU.STR"));
}

}  // namespace
}  // namespace vk::testing
