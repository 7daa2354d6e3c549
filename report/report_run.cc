#include "report/report_run.h"

#include <algorithm>
#include <cstdio>

#include "board/files.h"
#include "board/log_record.h"
#include "platform/clock.h"
#include "platform/dos_path.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "platform/line_reader.h"
#include "report/all_time.h"
#include "report/ans_format.h"
#include "report/html_format.h"
#include "report/json_format.h"
#include "report/log_tally.h"
#include "report/period.h"
#include "report/text_format.h"

namespace vk {

namespace {

// Longer lines of the log are no records: kept only as far as needed to
// tell that.
constexpr std::size_t kLogLineBound = 2 * kLogRecord;

AllTimePart read_totals(Run& run, std::string_view name) {
  run.pending_error = "check that line 11 of VK-MENU.CFG names the LiveCat directory and that " +
                      std::string(name) + " there can be read";
  // A board's first launch writes the file; before it there is nothing to
  // count yet, which is no fault (a LiveCat directory that is not there is).
  if (!resolve_dos_path(run.livecat(name)).exists) {
    AllTimePart none;
    none.found = false;
    return none;
  }
  LineReader file = LineReader::open(run.livecat(name));
  LineReader::Line line;
  std::string first_line;
  std::vector<std::string> records;
  if (file.next(line)) first_line.assign(line.text);
  while (file.next(line)) records.emplace_back(line.text);
  return all_time_part(first_line, std::move(records), run.config.sysop_name);
}

}  // namespace

ReportFigures gather_report(Run& run) {
  const ReportOptions& options = run.command.report;
  const DateTime now = run.clock.now();
  const std::int64_t today = day_number(now.year, now.month, now.day);
  const std::optional<Period> period = report_period(options, today);
  if (!period) {
    run.pending_error = "give a period that ends on or before today and lies between " +
                        std::to_string(kLogWindowFirstYear) + " and " +
                        std::to_string(kLogWindowLastYear);
    throw Fault(kBadArgument, "the period holds no day the log can name");
  }

  ReportFigures figures;
  figures.board_name = run.config.bbs_name;
  char made[32];
  std::snprintf(made, sizeof made, "%04d-%02d-%02d %02d:%02d", now.year, now.month, now.day,
                now.hour, now.minute);
  figures.made = made;
  figures.top = options.top;
  figures.doors = read_totals(run, kGameStorage.create);
  figures.callers = read_totals(run, kUserStorage.create);

  const std::string log_path = run.livecat(kActivityLog);
  run.pending_error =
      "check that " + std::string(kActivityLog) + " in the LiveCat directory can be read";
  const bool found = resolve_dos_path(log_path).exists;
  // The totals files name about as many callers and doors as the log; a
  // file of more than a million names (no board's) is no guide, and the
  // tables then grow as names come.
  constexpr std::size_t kMostForeseen = 1 << 20;
  LogTally tally(*period, std::min(figures.callers.records.size(), kMostForeseen),
                 std::min(figures.doors.records.size(), kMostForeseen));
  if (found) {
    LineReader log = LineReader::open(log_path, {CtrlZ::IsText, kLogLineBound, -1});
    LineReader::Line lines[64];
    while (const std::size_t n = log.next_lines(lines)) tally.add_lines(std::span(lines, n));
  }
  figures.log = tally.counts();
  figures.log.found = found;
  figures.period = tally.figures(options.top, run.config.sysop_name);
  run.pending_error.clear();
  return figures;
}

std::string format_report(const ReportFigures& figures, ReportFormat format,
                          std::string_view colour_codes) {
  switch (format) {
    case ReportFormat::Json:
      return json_report(figures);
    case ReportFormat::Html:
      return html_report(figures);
    case ReportFormat::Ans:
      return ans_report(figures, colour_codes);
    case ReportFormat::Text:
      break;
  }
  return text_report(figures);
}

void report_run(Run& run) {
  const ReportFigures figures = gather_report(run);
  const std::string bytes =
      format_report(figures, run.command.report.format, run.config.colour_codes);
  if (run.command.report.output) {
    run.pending_error = "check that the directory of the --output file exists and can be written";
    replace_host_file(*run.command.report.output, bytes);
  } else {
    run.pending_error = "check where the standard output goes";
    write_standard_output(bytes);
  }
  run.pending_error.clear();
}

}  // namespace vk
