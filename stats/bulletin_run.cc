/*
 * Runs the statistics job over the two storage files, callers first. For each file it sorts or
 * zeroes it. Unless zeroing, it then builds a report from the file's first line and records,
 * appends the report to the stat file, and rewrites the bulletin and that part's screen file. The
 * usage history bulletin comes last. The bulletin vector carries the callers' lines into the doors
 * pass, so the final bulletin holds both reports, while the stat file grows across runs. All of it
 * happens between lock.take() and lock.release().
 */
#include "stats/bulletin_run.h"

#include <string>
#include <vector>

#include "board/files.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "stats/busy.h"
#include "stats/history_bulletin.h"
#include "stats/stat_report.h"
#include "stats/storage_sort.h"

namespace vk {

namespace {

struct PartFiles {
  ReportPart part;
  std::string_view storage;
  std::string_view screen_file;
  std::string_view adding_status;
  std::string_view zeroing_status;
};

// The order matters: a failure on the doors file leaves the callers' stat lines, bulletin and
// screen file already written.
constexpr PartFiles kParts[] = {
    {ReportPart::Callers, kUserStorage.create, kUserScreenFile,
     "Adding USER Info to STAT files & Writing Optional Blt.", "ZEROing USER Info"},
    {ReportPart::Doors, kGameStorage.create, kGameScreenFile,
     "Adding GAME Info to STAT files & Writing Optional Blt.", "ZEROing GAME Info"},
};

void write_lines(File& file, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) file.write_line(line);
}

// Callers read the bulletin and the screen files at any moment, so each is
// replaced whole.
void replace_whole(const Run& run, const std::string& target,
                   const std::vector<std::string>& lines) {
  std::string bytes;
  // Every line, the last one included, ends in CR LF.
  for (const std::string& line : lines) bytes += line + "\r\n";
  replace_retrying(run, target, bytes);
}

// `bulletin` holds what the bulletin has received so far in this run.
void write_report(Run& run, const PartFiles& part, const OutputCodes& codes, BusyIndicator& busy,
                  std::vector<std::string>& bulletin) {
  // The storage file stays held exclusively until the end of this function, through every write.
  // The stat file is opened for appending, so the reports of earlier runs stay.
  File storage = open_retrying(run, run.livecat(part.storage), OpenMode::ReadExclusive);
  File stat = open_retrying(run, run.config.stat_file, OpenMode::AppendExclusive);

  // The first line holds the date the counts run from; every further line is a record.
  const std::string since = storage.read_line();
  std::vector<std::string> records;
  while (!storage.at_end()) records.push_back(storage.read_line());
  const Report report = build_report(part.part, since, records, run.config.sysop_name, codes,
                                     [&busy] { busy.advance(); });
  write_lines(stat, report.stat_lines);
  // The stat file is closed before the replacements, so its lines are already written if a
  // replacement then throws.
  stat.close();
  bulletin.insert(bulletin.end(), report.stat_lines.begin(), report.stat_lines.end());
  // The bulletin is rewritten with everything gathered so far: after the callers pass it holds
  // their report alone, after the doors pass it holds both.
  replace_whole(run, run.config.bulletin_file, bulletin);
  replace_whole(run, std::string(part.screen_file), report.screen_lines);
  storage.close();
}

}  // namespace

void bulletin_run(Run& run, const LockHold& lock) {
  // ZeroCounts skips the status and the two-second pause, so it sleeps nothing. The other jobs
  // take the lock only after the pause.
  const bool reset = run.command.job == Job::ZeroCounts;
  if (!reset) {
    run.status("Bulletin Generation Active");
    run.wait(2);
  }
  lock.take();
  const PlainText plain = run.command.job == Job::PlainBulletins ? PlainText::Yes : PlainText::No;
  const OutputCodes codes = output_codes(plain, run.config.at_codes, run.config.colour_codes);
  BusyIndicator busy(run.console);
  std::vector<std::string> bulletin;

  for (const PartFiles& part : kParts) {
    // Each file is sorted before its report is read. With ZeroCounts its counts are reset instead
    // and no report follows.
    sort_storage_file(run, part.storage, reset ? SortMode::ZeroCounts : SortMode::ByCount);
    run.status(reset ? part.zeroing_status : part.adding_status);
    if (!reset) write_report(run, part, codes, busy, bulletin);
    // The indicator is ended once per part, whether or not a report was written.
    busy.end();
  }
  if (!reset) usage_history_bulletin(run, plain);
  lock.release();
}

}  // namespace vk
