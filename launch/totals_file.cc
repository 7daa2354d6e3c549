#include "launch/totals_file.h"

#include "board/totals_record.h"
#include "platform/dos_path.h"
#include "platform/fault.h"
#include "platform/files.h"

namespace vk {

void count_launch(const Run& run, const TotalsNames& names, std::string_view key, PlaceFile place) {
  // A totals file held by another node does not pass the exists test; only a
  // name that is really free is created, and whole, so no reader meets it half-written.
  if (!file_exists(run.livecat(names.exists)) &&
      !resolve_dos_path(run.livecat(names.create)).exists) {
    replace_file(run.livecat(names.create),
                 run.today() + "\r\n" + TotalsRecord::first(key).format() + "\r\n");
    return;
  }
  // The totals file stays open (and locked) until its replacement is in place.
  File totals = open_retrying(run, run.livecat(names.read), OpenMode::ReadExclusive);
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
  if (!counted) work.write_line(TotalsRecord::first(key).format());
  try {
    next.commit(place);
  } catch (const Fault& f) {
    throw Fault(f.code(), "cannot replace", target,
                f.reason() + ": the launch of " + std::string(key) + " is not counted");
  }
  totals.close();
}

}  // namespace vk
