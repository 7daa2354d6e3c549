/*
 * Drives bulletin_run() on a test board and compares each written file, byte for byte, with files
 * built here from the layout rules. Every report line is a ten-blank indent, a colour prefix, a
 * bar-framed 58-column body and a colour suffix. Dress holds what differs between /A, /B with
 * @-codes and /B with ANSI. The fixture's LockHold counts takes and releases and records the slept
 * time at each take. This lets each test check that the lock is taken after the opening pause and
 * released once.
 */
#include "stats/bulletin_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fault.h"
#include "stats/stats_test_board.h"

namespace vk {
namespace {

using testing::log_record;
using testing::StatsBoard;

// ESC, which starts the ANSI dress and the plain clear line.
const std::string kEsc = "\x1b";
// The bar that frames both ends of each report body line.
const std::string kBar = "\xB3";

// Twelve callers, the sysop DIDE VEVU the busiest; BOB KING and DORA MAY tie.
const std::string kUsers =
    "01-15-2026\r\nANN LEE,12\r\nBOB KING,40\r\nDIDE VEVU,95\r\nCY TWAIN,7\r\nDORA MAY,40\r\n"
    "ED NORTON,3\r\nFAY WRAY,21\r\nGUS GRISSOM,1\r\nHAL JORDAN,15\r\nIVY CHEN,9\r\n"
    "JOE BLOGGS,10\r\nKIM A VERY LONG PLAYER NAME XYZ,2\r\n";
// Sorted by count, highest first, with the two callers at 40 keeping their input order. The twelve
// counts sum to 255, the total the report shows with the sysop included.
const std::string kUsersSorted =
    "01-15-2026\r\nDIDE VEVU,95\r\nBOB KING,40\r\nDORA MAY,40\r\nFAY WRAY,21\r\nHAL JORDAN,15\r\n"
    "ANN LEE,12\r\nJOE BLOGGS,10\r\nIVY CHEN,9\r\nCY TWAIN,7\r\nED NORTON,3\r\n"
    "KIM A VERY LONG PLAYER NAME XYZ,2\r\nGUS GRISSOM,1\r\n";
// Eleven doors; their sum is far past what a 16-bit total held.
const std::string kDoors =
    "02-01-2026\r\nTrade Wars 2002,30000\r\nLegend of the Red Dragon,2800\r\nUsurper,1234567\r\n"
    "Barren Realms Elite,5\r\nSolar Realms Elite,12\r\nOperation Overkill II,77\r\nPimp Wars,3\r\n"
    "Land of Devastation,19\r\nGlobal War,8\r\nYankee Trader,2\r\nThe Pit,4\r\n";
// The eleven door counts sum to 1267497, the doors report's total.
const std::string kDoorsSorted =
    "02-01-2026\r\nUsurper,1234567\r\nTrade Wars 2002,30000\r\nLegend of the Red Dragon,2800\r\n"
    "Operation Overkill II,77\r\nLand of Devastation,19\r\nSolar Realms Elite,12\r\n"
    "Global War,8\r\nBarren Realms Elite,5\r\nThe Pit,4\r\nPimp Wars,3\r\nYankee Trader,2\r\n";

// Ranked callers (the sysop left out) and doors, in listing order.
const std::vector<std::pair<std::string, std::string>> kRankedCallers = {
    {"BOB KING", "40"},  {"DORA MAY", "40"},
    {"FAY WRAY", "21"},  {"HAL JORDAN", "15"},
    {"ANN LEE", "12"},   {"JOE BLOGGS", "10"},
    {"IVY CHEN", "9"},   {"CY TWAIN", "7"},
    {"ED NORTON", "3"},  {"KIM A VERY LONG PLAYER NA", "2"},
    {"GUS GRISSOM", "1"}};
// Each count is the text expected in its six-column field. The seven-digit count keeps only its
// last six digits, "234567".
const std::vector<std::pair<std::string, std::string>> kRankedDoors = {
    {"Usurper", "234567"},
    {"Trade Wars 2002", " 30000"},
    {"Legend of the Red Dragon", "  2800"},
    {"Operation Overkill II", "77"},
    {"Land of Devastation", "19"},
    {"Solar Realms Elite", "12"},
    {"Global War", "8"},
    {"Barren Realms Elite", "5"},
    {"The Pit", "4"},
    {"Pimp Wars", "3"},
    {"Yankee Trader", "2"}};

// The expected files are built here from the layout, independently of the
// report code: every line is ten blanks, the prefix, a frame, the suffix.
struct Dress {
  // prefix and suffix wrap every report line; clear is the report's first line and pause its last.
  std::string prefix, suffix, clear, pause;
};

// For an odd pad, the left side gets half when half is odd and half + 1 when half is even. This is
// the same split as frame_centre(), reached another way. A 20-character heading leaves pad 38, so
// 19 blanks go on each side.
std::string centred(const Dress& d, const std::string& text) {
  size_t pad = 58 - text.size();
  size_t half = pad / 2;
  size_t left = pad % 2 == 0 ? half : (half % 2 == 1 ? half : half + 1);
  return std::string(10, ' ') + d.prefix + kBar + std::string(left, ' ') + text +
         std::string(pad - left, ' ') + kBar + d.suffix;
}

// The body is 10 blanks, the name padded to 25, 7 blanks, the count right-aligned in 6, then 10
// blanks, making 58 columns. Names must be at most 25 characters and counts at most 6, as the
// tables hold them.
std::string listed(const Dress& d, const std::string& name, const std::string& count) {
  std::string field = name + std::string(25 - name.size(), ' ');
  return std::string(10, ' ') + d.prefix + kBar + std::string(10, ' ') + field +
         std::string(7, ' ') + std::string(6 - count.size(), ' ') + count + std::string(10, ' ') +
         kBar + d.suffix;
}

std::string rule(const Dress& d, char left, char right) {
  return std::string(10, ' ') + d.prefix + left + std::string(58, '\xCD') + right + d.suffix;
}

enum class Output { Stat, Screen };

// The stat version adds a blank body line after the heading and a two-blank line before the bottom
// edge; the screen version has neither. Ten callers are listed, with the sysop already left out of
// kRankedCallers.
std::vector<std::string> expected_callers(const Dress& d, Output out) {
  std::vector<std::string> l = {d.clear,
                                rule(d, '\xD5', '\xB8'),
                                centred(d, "Velotrak Menu V0.995"),
                                centred(d, "LIVE DOOR USAGE REPORT"),
                                centred(d, "Since 01-15-2026"),
                                centred(d, "Top 10 Game Players               Times Played")};
  if (out == Output::Stat) l.push_back(centred(d, " "));
  for (size_t i = 0; i < 10; ++i)
    l.push_back(listed(d, kRankedCallers[i].first, kRankedCallers[i].second));
  l.push_back(centred(d, " "));
  // 255 sums all twelve counts, and 12 counts every caller, the sysop included.
  l.push_back(centred(d, "Total Live Doors Entered =  255"));
  l.push_back(centred(d, "Total Live Door Users =  12"));
  if (out == Output::Stat) l.push_back(centred(d, "  "));
  l.push_back(rule(d, '\xD4', '\xBE'));
  l.push_back(d.pause);
  return l;
}

// In the stat file the doors report follows the callers' report, so its clear line is optional.
// The screen file shows ten doors under a different heading, while the stat file lists all eleven.
std::vector<std::string> expected_doors(const Dress& d, Output out, bool clear) {
  std::vector<std::string> l;
  if (clear) l.push_back(d.clear);
  l.push_back(rule(d, '\xD5', '\xB8'));
  l.push_back(centred(d, "Velotrak Menu V0.995"));
  l.push_back(centred(d, "LIVE DOOR USAGE REPORT"));
  l.push_back(centred(d, "Since 02-01-2026"));
  if (out == Output::Stat) {
    l.push_back(centred(d, "Live Door Game                 Times Played"));
    l.push_back(centred(d, " "));
  } else {
    l.push_back(centred(d, "Top 10 Door Games              Times Played"));
  }
  size_t shown = out == Output::Stat ? kRankedDoors.size() : 10;
  for (size_t i = 0; i < shown; ++i)
    l.push_back(listed(d, kRankedDoors[i].first, kRankedDoors[i].second));
  l.push_back(centred(d, " "));
  l.push_back(centred(d, "Total Live Doors Entered =  1267497"));
  l.push_back(centred(d, "Total Actively Played Games =  11"));
  if (out == Output::Stat) l.push_back(centred(d, "  "));
  l.push_back(rule(d, '\xD4', '\xBE'));
  l.push_back(d.pause);
  return l;
}

class BulletinRun : public ::testing::Test {
 protected:
  StatsBoard board;
  int taken = 0, released = 0;
  double slept_at_take = -1;  // the lock is taken after the opening pause

  void SetUp() override {
    board.drive.write("LIVECAT/VK-USER.STR", kUsers);
    board.drive.write("LIVECAT/VK-MENU.STR", kDoors);
    std::string log;
    // Seven log records, one per minute from 21:01 to 21:07, all on one date.
    for (int i = 1; i <= 7; ++i)
      log += log_record("PLAYER " + std::to_string(i), "Door " + std::to_string(i), "07-04-26",
                        "21:0" + std::to_string(i));
    board.drive.write("LIVECAT/VELOTRAK.LOG", log);
  }

  void run(const std::string& tail, const std::string& at_codes = "Y") {
    // The take callback records the seconds slept so far. The release callback checks that it
    // follows exactly one unreleased take.
    bulletin_run(board.start(tail, at_codes), LockHold{[this] {
                                                         ++taken;
                                                         slept_at_take = board.clock.slept();
                                                       },
                                                       [this] {
                                                         EXPECT_EQ(taken, released + 1);
                                                         ++released;
                                                       }});
  }

  // A log record cut to 76 characters between the double bars, as the history lists it.
  std::string history_row(int i) {
    return "\xBA" +
           log_record("PLAYER " + std::to_string(i), "Door " + std::to_string(i), "07-04-26",
                      "21:0" + std::to_string(i))
               .substr(0, 76) +
           "\xBA";
  }

  // The usage history of the seven log records, for /A or /B without @-codes.
  std::string history(const std::string& first_line) {
    std::vector<std::string> l = {
        first_line, "\xC9" + std::string(76, '\xCD') + "\xBB",
        "\xBA           Velotrak Menu System Usage Report on 07-04-2026 21:15            \xBA",
        "\xBA  Live Door User               Game Played                  Date     Time   \xBA",
        "\xCC" + std::string(76, '\xCD') + "\xB9"};
    // The rows run newest first, from record 7 down to record 1.
    for (int i = 7; i >= 1; --i) l.push_back(history_row(i));
    l.push_back("\xC8" + std::string(76, '\xCD') + "\xBC");
    // The history ends with a line of ten blanks.
    l.push_back(std::string(10, ' '));
    return StatsBoard::crlf(l);
  }

  void expect_reports(const Dress& d, bool clear_doors) {
    std::vector<std::string> stat = expected_callers(d, Output::Stat);
    std::vector<std::string> doors = expected_doors(d, Output::Stat, clear_doors);
    stat.insert(stat.end(), doors.begin(), doors.end());
    // After one run, the stat file and the bulletin hold the same lines: callers, then doors.
    EXPECT_EQ(board.drive.read("BBS/STATS.TXT"), StatsBoard::crlf(stat));
    EXPECT_EQ(board.drive.read("BBS/BLT1.TXT"), StatsBoard::crlf(stat));
    EXPECT_EQ(board.drive.read("VK-USER.SCR"),
              StatsBoard::crlf(expected_callers(d, Output::Screen)));
    EXPECT_EQ(board.drive.read("VK-GAME.SCR"),
              StatsBoard::crlf(expected_doors(d, Output::Screen, true)));
  }
};

TEST_F(BulletinRun, PlainReportsForSwitchA) {
  run("/A");
  // The plain dress has no prefix, suffix or pause, and the ESC sequence is its clear line. Here
  // the doors part of the stat file gets no clear line.
  expect_reports({"", "", kEsc + "[2J", ""}, false);
  EXPECT_EQ(board.drive.read("BBS/BLT2.TXT"), history(kEsc + "[2J "));
  EXPECT_EQ(board.drive.read("LIVECAT/VK-USER.STR"), kUsersSorted);
  EXPECT_EQ(board.drive.read("LIVECAT/VK-MENU.STR"), kDoorsSorted);
  EXPECT_EQ(released, 1);
  // The lock was taken after the two-second pause and nothing was slept after it, so no open had
  // to wait for a sharing conflict.
  EXPECT_EQ(slept_at_take, 2);
  EXPECT_EQ(board.clock.slept(), 2);
  EXPECT_EQ(board.run->pending_error, "");
  // The sort leaves no temp file behind.
  EXPECT_FALSE(board.drive.exists("LIVECAT/TEMP.VKM"));
}

TEST_F(BulletinRun, KeyLinesByHand) {
  run("/A");
  const std::string stat = board.drive.read("BBS/STATS.TXT");
  // The first line: 17 blanks fill the 25 field after the 8-letter name, 7 follow, and 4 pad the
  // 2-digit count, making 28. The cut name gives 0 + 7 + 5 = 12 and the 7-letter door gives 18 + 7
  // + 0 = 25. The total line is 35 characters, leaving pad 23: half is 11, which is odd, so 11
  // blanks go left and 12 right.
  for (const std::string& line : std::vector<std::string>{
           // the busiest caller after the sysop, ranked first
           "          \xB3          BOB KING" + std::string(28, ' ') + "40          \xB3\r\n",
           // a long name cut to 25, a long count cut to its last six
           "          \xB3          KIM A VERY LONG PLAYER NA" + std::string(12, ' ') +
               "2          \xB3\r\n",
           "          \xB3          Usurper" + std::string(25, ' ') + "234567          \xB3\r\n",
           "          \xB3" + std::string(11, ' ') + "Total Live Doors Entered =  1267497" +
               std::string(12, ' ') + "\xB3\r\n",
           "          \xB3       Live Door Game                 Times Played        \xB3\r\n",
       })
    EXPECT_NE(stat.find(line), std::string::npos) << line;
  // the sysop and the eleventh other caller are not listed
  EXPECT_EQ(stat.find("DIDE VEVU"), std::string::npos);
  // This is the eleventh caller after the sysop, and only ten are listed.
  EXPECT_EQ(stat.find("GUS GRISSOM"), std::string::npos);
  EXPECT_NE(stat.find("Yankee Trader"), std::string::npos);
  // The stat file lists all eleven doors but the screen file only ten, so the door with count 2
  // appears only in the stat file.
  EXPECT_EQ(board.drive.read("VK-GAME.SCR").find("Yankee Trader"), std::string::npos);
}

TEST_F(BulletinRun, AtCodesForSwitchB) {
  run("/B", "Y");
  // With @-codes the clear and pause lines are @-code words, and the doors part of the stat file
  // opens with its own clear line.
  expect_reports({"@6F@", "@07@", "@CLS@", "@PAUSE@"}, true);
  std::string history = board.drive.read("BBS/BLT2.TXT");
  // The history opens with the clear code, a blank and the prefix. Its rows end in "@0E@" rather
  // than the reports' suffix.
  EXPECT_EQ(history.substr(0, 12), "@CLS@ @6F@\r\n");
  EXPECT_NE(history.find("@6F@" + history_row(7) + "@0E@\r\n@6F@" + history_row(6) + "@0E@\r\n"),
            std::string::npos);
  // 88 is 4 for the prefix, 78 for the edge, 4 for the suffix and 2 for CR LF.
  EXPECT_EQ(history.substr(history.size() - 88),
            "@6F@\xC8" + std::string(76, '\xCD') + "\xBC@0E@\r\n");
}

TEST_F(BulletinRun, AnsiCodesForSwitchBWithoutAtCodes) {
  run("/B", "N");
  // The prefix and suffix are the sequences that text_test expects for the setting "2,1". The
  // history's first line is the clear sequence, two blanks and the suffix sequence.
  expect_reports({kEsc + "[33m", kEsc + "[0;1m", kEsc + "[2J", ""}, false);
  EXPECT_EQ(board.drive.read("BBS/BLT2.TXT"), history(kEsc + "[2J  " + kEsc + "[0;1m"));
}

TEST_F(BulletinRun, StatFileCollectsEveryRunWhileTheOthersAreReplaced) {
  run("/A");
  const std::string once = board.drive.read("BBS/STATS.TXT");
  run("/A");
  // The stat file is appended on every run, so two runs double it; the bulletin is replaced and
  // holds only one run.
  EXPECT_EQ(board.drive.read("BBS/STATS.TXT"), once + once);
  EXPECT_EQ(board.drive.read("BBS/BLT1.TXT"), once);
}

TEST_F(BulletinRun, ZeroResetsTheCountsAndWritesNothingElse) {
  run("/ZERO");
  // The counts are zeroed in place without sorting, and the first line is replaced with the run's
  // date.
  EXPECT_EQ(board.drive.read("LIVECAT/VK-USER.STR"),
            "07-04-2026\r\nANN LEE,0\r\nBOB KING,0\r\nDIDE VEVU,0\r\nCY TWAIN,0\r\nDORA MAY,0\r\n"
            "ED NORTON,0\r\nFAY WRAY,0\r\nGUS GRISSOM,0\r\nHAL JORDAN,0\r\nIVY CHEN,0\r\n"
            "JOE BLOGGS,0\r\nKIM A VERY LONG PLAYER NAME XYZ,0\r\n");
  EXPECT_EQ(board.drive.read("LIVECAT/VK-MENU.STR"),
            "07-04-2026\r\nTrade Wars 2002,0\r\nLegend of the Red Dragon,0\r\nUsurper,0\r\n"
            "Barren Realms Elite,0\r\nSolar Realms Elite,0\r\nOperation Overkill II,0\r\n"
            "Pimp Wars,0\r\nLand of Devastation,0\r\nGlobal War,0\r\nYankee Trader,0\r\n"
            "The Pit,0\r\n");
  // Zeroing creates none of the report files and no temp file.
  for (const char* file : {"BBS/STATS.TXT", "BBS/BLT1.TXT", "BBS/BLT2.TXT", "VK-USER.SCR",
                           "VK-GAME.SCR", "LIVECAT/TEMP.VKM"})
    EXPECT_FALSE(board.drive.exists(file)) << file;
  EXPECT_EQ(released, 1);
  // Without the opening pause nothing is slept.
  EXPECT_EQ(board.clock.slept(), 0);
  // The last status shown stays as the pending error.
  EXPECT_EQ(board.run->pending_error, "ZEROing GAME Info");
}

TEST_F(BulletinRun, ALongFirstLineIsCutToTheFrame) {
  // 200 bytes where the date belongs, written by hand or by another tool.
  std::string first_line;
  // The digits 0 to 9 repeat until the line reaches 200 characters.
  for (int i = 0; first_line.size() < 200; ++i) first_line += std::to_string(i % 10);
  for (const char* tail : {"/A", "/B"}) {
    board.drive.write("LIVECAT/VK-USER.STR", first_line + "\r\nANN LEE,3\r\n");
    board.drive.write("LIVECAT/VK-MENU.STR", first_line + "\r\nChess,3\r\n");
    ASSERT_NO_THROW(run(tail)) << tail;
    EXPECT_EQ(board.run->pending_error, "") << tail;
    // "Since " plus 52 characters is exactly the 58-column body, so the first line is cut to fit
    // rather than making the centring throw.
    const std::string since = "\xB3Since " + first_line.substr(0, 52) + "\xB3";
    for (const char* file : {"BBS/BLT1.TXT", "VK-USER.SCR", "VK-GAME.SCR"})
      EXPECT_NE(board.drive.read(file).find(since), std::string::npos) << tail << " " << file;
    // The storage file keeps the whole first line, and its single record leaves the sort with
    // nothing to reorder.
    EXPECT_EQ(board.drive.read("LIVECAT/VK-USER.STR"), first_line + "\r\nANN LEE,3\r\n");
  }
}

TEST_F(BulletinRun, MissingDoorStorageEndsTheRunAfterTheCallersReport) {
  board.drive.write("LIVECAT/VK-MENU.STR", "");
  // Writing the file and then removing it leaves the folder in place but not the file.
  std::filesystem::remove(board.drive.host("LIVECAT/VK-MENU.STR"));
  EXPECT_THROW(run("/A"), Fault);
  // Sorting the door file is the step that fails, after the callers report is already done.
  EXPECT_EQ(board.run->pending_error, "Sorting Storage File VK-MENU.STR");
  const Dress plain{"", "", kEsc + "[2J", ""};
  // The stat file holds only the callers part.
  EXPECT_EQ(board.drive.read("BBS/STATS.TXT"),
            StatsBoard::crlf(expected_callers(plain, Output::Stat)));
  EXPECT_FALSE(board.drive.exists("VK-GAME.SCR"));
}

}  // namespace
}  // namespace vk
