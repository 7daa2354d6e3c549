/*
 * Builds and writes the recent activity report. refresh_recent_activity reads the tail of the
 * activity log, newest_records cuts it into the four newest records, and report_targets lists the
 * hello files to rewrite. For each of those files, report_lines builds a 78-column box whose
 * heading and ending depend on which settings name that path, and a Replacement puts it in place.
 * Nothing is written until the log holds more than five records.
 */
#include "launch/hello_report.h"

#include "board/files.h"
#include "board/log_record.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "run/text.h"

namespace vk {

namespace {

constexpr std::string_view kEsc = "\x1b";
constexpr std::string_view kTitle = "Velotrak Menu System Recent Activity Report";
constexpr std::string_view kColumnHeader =
    "Live Door User               Game Played                  Date     Time";
constexpr size_t kShownColumns = 76;

// The byte values are taken as unsigned char so that values above 127 can be passed as plain
// numbers.
std::string framed(unsigned char left, std::string_view inner, unsigned char right) {
  return std::string(1, static_cast<char>(left)) + std::string(inner) +
         std::string(1, static_cast<char>(right));
}

std::string rule(unsigned char left, unsigned char right) {
  // Every rule is 76 copies of one byte between two corner bytes, 78 bytes in all, the same width
  // as each framed line.
  return framed(left, std::string(kShownColumns, static_cast<char>(205)), right);
}

// A 76-column inside with `text` placed from inside column `column`.
std::string inside(size_t column, std::string_view text) {
  // column is 1-based and must be at least 1, and text that would run past column 76 is cut. For
  // example, the 43-character title at column 19 gets 18 blanks before it and 15 after.
  std::string line(kShownColumns, ' ');
  std::string_view shown = text.substr(0, kShownColumns - (column - 1));
  line.replace(column - 1, shown.size(), shown);
  return line;
}

}  // namespace

NewestRecords newest_records(std::string_view tail) {
  NewestRecords records;
  for (size_t n = 0; n < kReportRecords; ++n) {
    // The tail holds the records oldest first, so the newest (n = 0) starts at 3 * kLogRecord and
    // the oldest at 0. With the tests' 80-byte records ending in CR LF, records[0] is bytes 240 to
    // 318, dropping the final LF.
    size_t from = (kReportRecords - 1 - n) * kLogRecord;
    size_t size = n == 0 ? kLogRecord - 1 : kLogRecord;
    // A tail too short to reach a record leaves that slot empty.
    if (from < tail.size()) records[n] = std::string(tail.substr(from, size));
  }
  return records;
}

std::vector<std::string> report_targets(const Config& config) {
  std::vector<std::string> targets;
  if (!config.ansi_hello1.empty()) targets.push_back(config.ansi_hello1);
  // ASCII 2 is checked against ASCII 1 and ANSI 2 but not against ANSI 1, so ANSI 1 repeated as
  // ASCII 2 is written twice.
  if (!config.ascii_hello1.empty() && config.ascii_hello1 != config.ansi_hello1)
    targets.push_back(config.ascii_hello1);
  if (!config.ansi_hello2.empty() && config.ansi_hello2 != config.ansi_hello1)
    targets.push_back(config.ansi_hello2);
  if (!config.ascii_hello2.empty() && config.ascii_hello2 != config.ascii_hello1 &&
      config.ascii_hello2 != config.ansi_hello2)
    targets.push_back(config.ascii_hello2);
  return targets;
}

std::vector<std::string> report_lines(std::string_view path, const NewestRecords& records,
                                      const Config& config) {
  // Only the exact "Y" selects @-codes.
  bool at_codes = config.at_codes == "Y";
  std::vector<std::string> lines;
  if (at_codes) {
    ColourPair halves = colours_from_setting(config.colour_codes, ColourOutput::AtCodes);
    lines.push_back("@CLS@ " + halves.first + halves.second);
  } else {
    std::string clear = std::string(kEsc) + "[2J ";
    ColourPair colours = colours_from_setting(config.colour_codes, ColourOutput::Ansi);
    // One path can match several settings; each match adds its own heading line, and a path
    // matching none gets no heading line.
    if (path == config.ansi_hello1) lines.push_back(clear + colours.first);
    if (path == config.ansi_hello2) lines.push_back(clear + colours.second);
    if (path == config.ascii_hello1 || path == config.ascii_hello2) lines.push_back(clear);
  }
  lines.push_back(rule(201, 187));
  lines.push_back(framed(186, inside(19, kTitle), 186));
  lines.push_back(framed(186, inside(3, kColumnHeader), 186));
  lines.push_back(rule(204, 185));
  for (const std::string& record : records)
    lines.push_back(framed(186, inside(1, trim_right(record.substr(0, kShownColumns))), 186));
  std::string bottom = rule(200, 188);
  if (at_codes) {
    // With @-codes the bottom rule carries the closing code, and no further lines follow.
    lines.push_back(bottom + "@0E@");
    return lines;
  }
  lines.push_back(bottom);
  if (path == config.ansi_hello1) lines.push_back(std::string(kEsc) + "[0;1m");
  if (path == config.ansi_hello2) lines.push_back(std::string(kEsc) + "[0;1m");
  lines.push_back(std::string(10, ' '));
  return lines;
}

void refresh_recent_activity(Run& run) {
  File log = open_retrying(run, run.livecat(kActivityLog), OpenMode::BinaryPlain);
  std::int64_t length = whole_log_length(log);
  // Returning here leaves the hello files untouched until the sixth record; under the tests'
  // rounding, more than five records needs at least 440 bytes, so length - kReportTail stays
  // positive.
  if (log_record_count(length) <= 5) {
    log.close();
    return;
  }
  NewestRecords records = newest_records(log.read_at(length - kReportTail, kReportTail));
  // The log is closed before any hello file is written, so it is not held open during the
  // rewrites.
  log.close();
  for (const std::string& path : report_targets(run.config)) {
    // A hello file that cannot be replaced (no such directory, no right to
    // write there, an entry there that must not be written through) keeps
    // its old picture, and the launch goes on.
    try {
      Replacement report(path);
      for (const std::string& line : report_lines(path, records, run.config))
        report.file().write_line(line);
      // A Fault from opening, writing or committing is swallowed for this file only, and the loop
      // goes on to the next target.
      report.try_commit();
    } catch (const Fault&) {
    }
  }
}

}  // namespace vk
