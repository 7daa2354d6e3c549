#include "stats/storage_sort.h"

#include <utility>

#include "board/totals_record.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "run/text.h"
#include "stats/busy.h"

namespace vk {

void sort_storage_file(Run& run, std::string_view name, SortMode mode) {
  const bool reset = mode == SortMode::ZeroCounts;
  const std::string path = run.livecat(name);
  BusyIndicator busy(run.console);
  run.status("Sorting Storage File " + std::string(name));

  File storage = open_retrying(run, path, OpenMode::ReadExclusive);
  busy.advance();
  std::string first_line = storage.read_line();
  std::vector<std::string> records;
  while (!storage.at_end()) {
    busy.advance();
    records.push_back(storage.read_line());
  }

  // Under a reset every count reads as 0, so the sort would change nothing.
  if (!reset) sort_records(records, [&busy] { busy.advance(); });

  // The sorted contents go to a temporary beside the file, which is then
  // renamed over it while the file is still locked.
  Replacement sorted(path);
  File& out = sorted.file();
  out.write_line(reset ? run.today() : first_line);
  for (const std::string& record : records) {
    busy.advance();
    auto parsed = reset ? TotalsRecord::parse(record) : std::nullopt;
    out.write_line(parsed ? parsed->zeroed().format() : record);
  }
  sorted.commit();
  storage.close();
}

}  // namespace vk
