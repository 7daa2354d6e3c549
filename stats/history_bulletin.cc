#include "stats/history_bulletin.h"

#include <algorithm>
#include <optional>

#include "board/files.h"
#include "board/log_record.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "stats/busy.h"

namespace vk {

namespace {

constexpr std::int64_t kRecordBytes = kLogRecord;
constexpr size_t kRowWidth = 76;  // columns between the two frame sides
const std::string kEsc = "\x1b";

std::string frame_text(unsigned char left, char fill, unsigned char right,
                       const HistoryCodes& codes) {
  return static_cast<char>(left) + std::string(kRowWidth, fill) + static_cast<char>(right) +
         codes.frame_suffix;
}

// `text` written over `row` from column `col`, as far as the text goes.
std::string placed(std::string row, size_t col, std::string_view text) {
  row.replace(col - 1, text.size(), text);
  return row;
}

}  // namespace

HistoryCodes history_codes(PlainText plain, std::string_view at_codes,
                           std::string_view colour_codes) {
  if (plain == PlainText::Yes) return {kEsc + "[2J ", "", "", false};
  if (at_codes == "Y") {
    ColourPair halves = colours_from_setting(colour_codes, ColourOutput::AtCodes);
    std::string prefix = halves.first + halves.second;
    return {"@CLS@ " + prefix, prefix, "@0E@", true};
  }
  return {kEsc + "[2J  " + kEsc + "[0;1m", "", "", false};
}

std::vector<std::string> history_bulletin_lines(const std::vector<std::string>& records,
                                                std::string_view date, std::string_view time,
                                                const HistoryCodes& codes) {
  const std::string top = frame_text(201, static_cast<char>(205), 187, codes);
  const std::string empty = frame_text(186, ' ', 186, codes);
  const std::string separator = frame_text(204, static_cast<char>(205), 185, codes);
  const std::string bottom = frame_text(200, static_cast<char>(205), 188, codes);

  std::vector<std::string> lines;
  lines.push_back(codes.first_line);
  lines.push_back(codes.prefix + top);
  lines.push_back(codes.prefix +
                  placed(empty, 13,
                         "Velotrak Menu System Usage Report on " + std::string(date) + " " +
                             std::string(time.substr(0, 5))));
  lines.push_back(
      codes.prefix +
      placed(empty, 4, "Live Door User               Game Played                  Date     Time"));
  lines.push_back(codes.prefix + separator);
  for (const std::string& record : records) {
    std::string text = trim_right(record);
    lines.push_back(codes.prefix + placed(empty, 2, std::string_view(text).substr(0, kRowWidth)));
  }
  if (codes.prefixed_closing) {
    lines.push_back(codes.prefix + bottom);
  } else {
    lines.push_back(bottom);
    lines.push_back(std::string(10, ' '));
  }
  return lines;
}

void usage_history_bulletin(Run& run, PlainText plain) {
  // Launches on other nodes append to the log meanwhile, so it is opened
  // without exclusive access; a missing log is created empty.
  const std::string log_path = run.livecat(kActivityLog);
  run.pending_error = "Checking Size of Velotrak.Log Data File.";
  std::int64_t count = 0;
  {
    File log = open_retrying(run, log_path, OpenMode::BinaryPlain);
    count = log_record_count(whole_log_length(log));
  }
  if (count < kHistoryMinimum) return;

  BusyIndicator busy(run.console);
  run.status("Generating Usage History Bulletin");
  busy.advance();
  // The bulletin is written into a temporary of its own beside it, which is
  // then put in its place whole. A bulletin that cannot be placed (no path
  // set, no such directory, an entry there that must not be written
  // through) keeps what it had.
  std::optional<Replacement> bulletin;
  try {
    bulletin.emplace(run.config.log_bulletin);
  } catch (const Fault&) {
  }
  File* out = bulletin ? &bulletin->file() : nullptr;
  const HistoryCodes codes = history_codes(plain, run.config.at_codes, run.config.colour_codes);
  const DateTime now = run.clock.now();
  busy.advance();

  busy.advance();
  run.pending_error = "Reading in Velotrak.Log Data File.";
  File log = open_retrying(run, log_path, OpenMode::BinaryPlain);
  const std::int64_t size = whole_log_length(log);
  const std::int64_t n = std::min(log_record_count(size), kHistoryRows);
  std::vector<std::string> records;
  if (n >= 5) {
    for (std::int64_t k = 0; k < n; ++k) {
      // A short oldest record (a log cut mid-record) is read from the start.
      std::int64_t offset = size - kRecordBytes * (k + 1);
      std::int64_t length = kRecordBytes + std::min<std::int64_t>(offset, 0);
      records.push_back(log.read_at(std::max<std::int64_t>(offset, 0), length));
      busy.advance();
    }
  }
  for (const std::string& line :
       history_bulletin_lines(records, now.date_mmddyyyy(), now.time_hhmmss(), codes))
    if (out) out->write_line(line);
  busy.advance();
  busy.advance();
  log.close();
  busy.advance();

  if (bulletin) bulletin->try_commit();  // a failed replacement keeps the old bulletin
  run.pending_error.clear();
}

}  // namespace vk
