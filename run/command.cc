/*
 * Turns the program's arguments into one Command. read_command_line takes the leading options,
 * passes each report option to report_option and checks them together with report_combination,
 * then joins every later argument by blanks and hands it to read_command. read_command upper-cases
 * the tail and compares the whole of it with the switch table; any other tail is a launch, split
 * by launch_words in the normal or the /SPECIAL form. Only the first problem found is reported,
 * and help or version still win over it. The options read are copied onto the finished Command
 * after read_command has built it.
 */
#include "run/command.h"

#include "platform/clock.h"
#include "run/text.h"

namespace vk {

namespace {

// A switch is chosen only when the tail equals its text exactly, after upper-casing and dropping
// leading blanks.
struct Switch {
  std::string_view text;
  Job job;
};

// Each entry is matched against the whole tail, never as a prefix, so "/UPDATE" or "/B X" falls
// through to a launch.
constexpr Switch kSwitches[] = {
    {"/A", Job::PlainBulletins}, {"/B", Job::Bulletins},     {"/ZERO", Job::ZeroCounts},
    {"/C", Job::ConfigureHome},  {"/O", Job::ConfigureHere}, {"/U", Job::Upgrade},
};

// Bytes 0 to 31 and 127 count as control characters; the unsigned cast keeps bytes of 128 and up,
// as in UTF-8 names, out of the test.
bool has_control_characters(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) return true;
  return false;
}

// `tail`: leading blanks dropped, capitals, trailing blanks kept.
LaunchWords launch_words(std::string_view tail, bool special) {
  LaunchWords words;
  // No batch file writes control characters; in a name they would end up in
  // file names, logs and the callers' screens.
  if (has_control_characters(tail)) return words;
  // Trailing blanks go here, so a trailing blank is never taken as the separator found below.
  const std::string text = trim_right(tail);
  size_t blank = text.find(' ');
  // A tail with no blank, such as "GAMES", gets no door or node word.
  if (blank == std::string::npos) return words;
  words.menu_name = text.substr(0, blank);
  if (special) {
    // The node is the last word; the name lies between the delimiters of
    // the sysop's choosing before it, whatever its length.
    size_t last = text.rfind(' ');
    // With one blank only, as in "/SPECIAL 3", there is no room for a name: door and node stay
    // empty and menu_name holds "/SPECIAL".
    if (last == blank) return words;
    words.node_number = text.substr(last + 1);
    // For "/SPECIAL [TRADE WARS] 3" the first blank is at 8 and the last at 21, so inner is
    // "[TRADE WARS]" and the door is "TRADE WARS". The first and last characters are dropped,
    // whatever they are.
    std::string inner = trim(std::string_view(text).substr(blank + 1, last - blank - 1));
    // An inner text of one character leaves the door empty.
    if (inner.size() >= 2) words.door = trim(std::string_view(inner).substr(1, inner.size() - 2));
    return words;
  }
  // The door letter is the one character after the blank; a blank and the
  // node word follow it.
  std::string letter = blank + 1 < text.size() ? std::string(1, text[blank + 1]) : "";
  words.door = std::string("[").append(trim(letter)).append("]");
  // The node word is read only when a blank follows the letter, so "SPACE AB 3" gets no node.
  if (blank + 3 < text.size() && text[blank + 2] == ' ')
    words.node_number = trim(std::string_view(text).substr(blank + 3));
  return words;
}

// A whole number from 1 to 99,999,999, written in digits only.
std::optional<long> positive_number(std::string_view text) {
  // Eight digits at most keep the value within 99,999,999, so the long cannot overflow. Signs and
  // blanks fail the digit test below.
  if (text.empty() || text.size() > 8) return std::nullopt;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // Zero, including "00", is refused; other leading zeros pass, and "007" gives 7.
  if (value < 1) return std::nullopt;
  return value;
}

struct FormatName {
  std::string_view name;
  ReportFormat format;
};

// Names are matched case-sensitively, so "JSON" is refused.
constexpr FormatName kFormats[] = {{"text", ReportFormat::Text},
                                   {"json", ReportFormat::Json},
                                   {"html", ReportFormat::Html},
                                   {"ans", ReportFormat::Ans}};

// Reads one option of --report and its value into `report`; returns what
// is wrong with the value, or nothing.
std::string report_option(std::string_view option, std::string_view value, ReportOptions& report) {
  // The option and its value as typed, which begin every message about them.
  const std::string named = std::string(option) + " " + std::string(value);
  if (option == "--days" || option == "--top") {
    std::optional<long> n = positive_number(value);
    if (!n) return named + ": give a whole number of at least 1";
    if (option == "--days")
      report.days = *n;
    else
      report.top = *n;
  } else if (option == "--since" || option == "--until") {
    // An impossible day such as 2026-02-30 is refused here, as the tests expect.
    std::optional<std::int64_t> day = read_iso_date(value);
    if (!day) return named + ": give a date of the calendar as YYYY-MM-DD";
    (option == "--since" ? report.since : report.until) = *day;
  } else if (option == "--format") {
    for (const FormatName& f : kFormats)
      if (value == f.name) {
        report.format = f.format;
        return "";
      }
    return named + ": the formats are text, json, html and ans";
  } else if (option == "--output") {
    // An empty value is refused. "-" clears any earlier --output, so the last one given wins.
    if (value.empty()) return "--output needs a file name";
    if (value == "-")
      report.output.reset();  // standard output, as "-" names it for most tools
    else
      report.output = std::string(value);
  }
  // An option this function does not name also returns nothing; is_report_option keeps such
  // options from reaching it.
  return "";
}

bool is_report_option(std::string_view option) {
  for (std::string_view o : {"--days", "--since", "--until", "--top", "--format", "--output"})
    if (option == o) return true;
  return false;
}

// What is wrong with the report options taken together; nothing when right.
std::string report_combination(const ReportOptions& report) {
  // Checked in this order, so only the first clash is reported. An --until equal to --since
  // passes.
  if (report.days && report.since) return "--days and --since cannot be given together";
  if (report.until && !report.since) return "--until needs --since";
  if (report.since && report.until && *report.until < *report.since)
    return "--until " + iso_date(*report.until) + " is before --since " + iso_date(*report.since);
  return "";
}

}  // namespace

Command read_command(std::string_view command_tail) {
  // Leading blanks go before matching but trailing ones stay, so "/B " differs from "/B" and
  // becomes a launch, while text, trimmed at both ends, shows "/B".
  const std::string tail = upper(trim_left(command_tail));
  Command command;
  command.text = trim_right(tail);
  // An empty or all-blank tail gives Job::None with empty text.
  if (tail.empty()) return command;
  for (const Switch& s : kSwitches) {
    if (tail == s.text) {
      command.job = s.job;
      return command;
    }
  }
  // The blank after the switch is required, so "/SPECIAL" alone is an ordinary launch.
  const bool special = tail.starts_with(std::string(kSpecialSwitch) + " ");
  command.job = special ? Job::SpecialLaunch : Job::Launch;
  command.launch = launch_words(tail, special);
  return command;
}

Command read_command_line(const std::vector<std::string>& args) {
  Options options;
  size_t at = 0;
  std::string problem;
  bool help = false, version = false, report = false;
  std::string report_only;  // the first report option seen
  ReportOptions report_options;
  // Options end at the first argument that does not start with "-". A value taken by the lambda
  // below is skipped even when it starts with "-", as in "--days -3".
  for (; at < args.size() && args[at].starts_with("-"); ++at) {
    const std::string& option = args[at];
    // Takes the next argument as the value and moves at past it. At the end of the list it records
    // the missing value instead, unless an earlier problem is already kept.
    auto value = [&](std::optional<std::string>& into) {
      if (at + 1 >= args.size()) {
        if (problem.empty()) problem = option + " needs a value";
        return;
      }
      into = args[++at];
    };
    if (option == "-h" || option == "--help") {
      help = true;
    } else if (option == "-V" || option == "--version") {
      version = true;
    } else if (option == "-q" || option == "--quiet") {
      options.quiet = true;
    } else if (option == "--dropfile") {
      value(options.drop_file);
    } else if (option == "--user") {
      value(options.user);
    } else if (option == "--report") {
      report = true;
    } else if (is_report_option(option)) {
      // Remembered so that a report option given without --report can be named in the message.
      if (report_only.empty()) report_only = option;
      std::optional<std::string> given;
      value(given);
      if (given) {
        std::string wrong = report_option(option, *given, report_options);
        // Only the first problem survives; later ones are dropped.
        if (problem.empty()) problem = wrong;
      }
    } else if (problem.empty()) {
      problem = "unknown option " + option;
    }
  }
  // These checks run only when the loop found nothing wrong, and in this order: launch options,
  // then leftover words, then the combination.
  if (problem.empty() && report) {
    if (options.drop_file || options.user)
      problem = "--dropfile and --user belong to a launch, not to --report";
    else if (at < args.size())
      problem = "--report takes no command words: " + args[at];
    else
      problem = report_combination(report_options);
  }
  // A report option without --report is an error even when a valid launch follows it.
  if (problem.empty() && !report && !report_only.empty())
    problem = report_only + " belongs to --report";
  Command command;
  // Help and version are chosen even over a usage problem, and help comes first.
  if (help || version) {
    command.job = help ? Job::Help : Job::Version;
  } else if (!problem.empty()) {
    command.job = Job::UsageError;
    command.usage_problem = problem;
  } else if (report) {
    command.job = Job::Report;
    command.text = "--REPORT";
    command.report = report_options;
  } else {
    // The arguments after the options are joined by one blank each, as a DOS tail would be.
    std::string tail;
    for (size_t i = at; i < args.size(); ++i) {
      if (i > at) tail += ' ';
      tail += args[i];
    }
    command = read_command(tail);
  }
  // Set last because read_command returns a new Command. Every job, help and usage errors
  // included, carries the options.
  command.options = options;
  return command;
}

}  // namespace vk
