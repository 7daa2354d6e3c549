#include "launch/totals_file.h"

#include "platform/dos_path.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "run/count.h"
#include "run/text.h"

namespace vk {

namespace {

// `s` without blanks at its ends, without a copy.
std::string_view trimmed(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

bool is_record_of(std::string_view line, std::string_view key) {
  std::string_view wanted = trimmed(key);
  // Most lines are other keys' records, and their first letter tells.
  if (!wanted.empty() && !line.empty() && line[0] != ' ' && line[0] != wanted[0]) return false;
  size_t comma = line.find(',');
  return comma != std::string_view::npos && trimmed(line.substr(0, comma)) == wanted;
}

std::string counted_line(std::string_view line, std::string_view key) {
  CommaFields fields;
  if (!is_record_of(line, key) || !comma_split(line, fields)) return std::string(line);
  return fields.first + counted_text(fields.rest);
}

std::string first_record(std::string_view key) {
  return std::string(key) + ",1";
}

void count_launch(const Run& run, const TotalsNames& names, std::string_view key,
                  ReplaceFile replace) {
  // A totals file held by another node does not pass the exists test; only a
  // name that is really free is created, and whole, so no reader meets it half-written.
  if (!file_exists(run.livecat(names.exists)) &&
      !resolve_dos_path(run.livecat(names.create)).exists) {
    replace_file(run.livecat(names.create), run.today() + "\r\n" + first_record(key) + "\r\n");
    return;
  }
  // The totals file stays open (and locked) until its replacement is in place.
  File totals = File::open(run.livecat(names.read), OpenMode::ReadExclusive);
  std::string target = run.livecat(names.copy);
  Replacement next(target);
  File& work = next.file();
  bool counted = false;
  // A file with no text (cut to nothing by a crash or by hand) is begun
  // again, so its first record is not taken for the date line.
  if (totals.at_end()) work.write_line(run.today());
  while (!totals.at_end()) {
    std::string_view line = totals.read_line_view();
    if (!is_record_of(line, key)) {
      work.write_line(line);
      continue;
    }
    counted = true;
    work.write_line(counted_line(line, key));
  }
  if (!counted) work.write_line(first_record(key));
  try {
    next.commit(replace);
  } catch (const Fault& f) {
    throw Fault(f.code(), "cannot replace", target,
                f.reason() + ": the launch of " + std::string(key) + " is not counted");
  }
  totals.close();
}

}  // namespace vk
