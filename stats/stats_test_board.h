// A scratch board for the statistics tests: drive C: with a LiveCat
// directory, a silent console, a fixed clock and a run with its settings.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "run/run.h"
#include "tests/scratch.h"

namespace vk::testing {

// The run's clock: 4 July 2026, 21:15:07.
inline constexpr DateTime kRunTime{2026, 7, 4, 21, 15, 7};

class StatsBoard {
 public:
  StatsBoard() { drive.mkdir("LIVECAT"); }

  // A run for `tail` with the board's settings.
  Run& start(const std::string& tail, const std::string& at_codes = "Y") {
    run = std::make_unique<Run>(console, clock, tail);
    Config& c = run->config;
    c.sysop_name = "DIDE VEVU";
    c.colour_codes = "2,1";
    c.at_codes = at_codes;
    c.livecat_dir = "C:\\LIVECAT";
    c.stat_file = "C:\\BBS\\STATS.TXT";
    c.bulletin_file = "C:\\BBS\\BLT1.TXT";
    c.log_bulletin = "C:\\BBS\\BLT2.TXT";
    drive.mkdir("BBS");
    return *run;
  }

  // Lines joined, each ended by CR LF, as the files hold them.
  static std::string crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
  }

  ScratchDrive drive;
  Console console{ConsoleOutput::Silent};
  FakeClock clock{kRunTime};
  std::unique_ptr<Run> run;
};

// An 80-byte log record: player from column 4, door from column 30, date
// (MM-DD-YY) from column 60, time from column 71, then CR LF.
inline std::string log_record(const std::string& player, const std::string& door,
                              const std::string& date, const std::string& time) {
  std::string line(78, ' ');
  line.replace(3, player.size(), player);
  line.replace(29, door.size(), door);
  line.replace(59, date.size(), date);
  line.replace(70, time.size(), time);
  return line + "\r\n";
}

}  // namespace vk::testing
