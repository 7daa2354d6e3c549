// The command line, read once at the start of a run: which job it asks for
// and, for a door launch, its words. Every job receives this value; none
// reads the command-line text again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

enum class Job {
  None,            // an empty command line
  Launch,          // "SPACE A 3": a LiveCat door launch
  SpecialLaunch,   // "/SPECIAL [TRADE WARS] 3": a door started outside LiveCat
  PlainBulletins,  // /A: the bulletins without colour codes
  Bulletins,       // /B
  ZeroCounts,      // /ZERO
  ConfigureHome,   // /C: configure from the board's home directory
  ConfigureHere,   // /O: configure anywhere, menus from LiveCat's menu list
  Upgrade,         // /U: upgrade an older configuration file
  Report,          // --report: figures of the totals files and the log, read only
  Help,            // -h, --help
  Version,         // -V, --version
  UsageError,      // an option the program does not know, or one missing its value
};

inline constexpr std::string_view kSpecialSwitch = "/SPECIAL";

// The words of a launch command, as the door batch files write them.
struct LaunchWords {
  std::string menu_name;
  // Normal form: the door key, "[A]" or "[]". Special form: the door name
  // from between its two delimiters, as typed.
  std::string door;
  // The node word as it stands; the launch checks it is a whole number.
  std::string node_number;
};

// The options before the command's words.
struct Options {
  bool quiet = false;                    // -q, --quiet: nothing on standard output or error
  std::optional<std::string> drop_file;  // --dropfile PATH: a host path, as hosts pass it
  std::optional<std::string> user;       // --user NAME: the caller's name, given directly
};

enum class ReportFormat { Text, Json, Html, Ans };

// The options of --report. A period is --days, or --since with an optional
// --until; with neither, the last kDefaultReportDays days.
struct ReportOptions {
  std::optional<long> days;           // --days N: the last N days, today included
  std::optional<std::int64_t> since;  // --since YYYY-MM-DD, as a day number
  std::optional<std::int64_t> until;  // --until YYYY-MM-DD (needs --since)
  long top = 10;                      // --top N: places in each of the period's rankings
  ReportFormat format = ReportFormat::Text;
  std::optional<std::string> output;  // --output FILE: a Linux path; without it (or
                                      // with "-"), standard output
};

inline constexpr long kDefaultReportDays = 7;

struct Command {
  Job job = Job::None;
  // The command line as the command-line box shows it: leading and trailing
  // blanks dropped, letters a-z in capitals.
  std::string text;
  // Set for Job::Launch and Job::SpecialLaunch.
  LaunchWords launch;
  Options options;
  // Set for Job::Report.
  ReportOptions report;
  // For Job::UsageError: what is wrong, for the usage line.
  std::string usage_problem;

  bool is_bulletin_job() const {
    return job == Job::PlainBulletins || job == Job::Bulletins || job == Job::ZeroCounts;
  }
  bool is_configuration_job() const {
    return job == Job::ConfigureHome || job == Job::ConfigureHere || job == Job::Upgrade;
  }
};

// Reads the command tail DOS would hand over (the arguments joined by
// blanks). A switch is the whole tail, in any case ("/b" is /B); any other
// tail is a launch. A launch tail holding a control character leaves every
// word empty. The normal form is the menu, a blank, the door letter, a blank
// and the node word; the special form is "/SPECIAL", a blank, the door name
// between two delimiters, a blank and the node word, its last word.
Command read_command(std::string_view command_tail);

// Reads the program's arguments (without the program name). Options are the
// arguments before the first one that does not start with "-"; every later
// argument belongs to the command, which read_command reads from them joined
// by blanks. -h and --help, -V and --version win over everything else; an
// unknown option, or --dropfile or --user without a value, gives
// Job::UsageError. --report is a job of its own: it takes the report's
// options and no command words, and a value it cannot use (a date that is
// no date, a number below 1, an unknown format, --days with --since, a
// report option without --report) is a usage error.
Command read_command_line(const std::vector<std::string>& args);

// The usage line printed for a usage error.
inline constexpr std::string_view kUsageLine =
    "usage: vk-menu [-q] [--dropfile PATH | --user NAME] MENU LETTER NODE | "
    "/SPECIAL [NAME] NODE | /A | /B | /ZERO | /C | /O | /U | "
    "--report [--days N | --since DATE [--until DATE]] [--top N] "
    "[--format text|json|html|ans] [--output FILE]";

}  // namespace vk
