#include "stats/storage_sort.h"

#include <utility>

#include "platform/fault.h"
#include "platform/files.h"
#include "run/text.h"
#include "stats/busy.h"

namespace vk {

double record_count(std::string_view record) {
  size_t comma = record.find(',');
  if (comma == std::string_view::npos) return 0;
  return leading_number(trim(record.substr(comma + 1)));
}

void sort_records(std::vector<std::string>& records, const std::function<void()>& on_compare) {
  // Counts are read once; the sort then swaps records and counts together.
  std::vector<double> counts;
  counts.reserve(records.size());
  for (const std::string& record : records) counts.push_back(record_count(record));
  const size_t n = records.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    for (size_t j = i; j < n; ++j) {
      if (on_compare) on_compare();
      if (counts[j] > counts[i]) {
        std::swap(counts[i], counts[j]);
        std::swap(records[i], records[j]);
      }
    }
  }
}

std::string zeroed_record(std::string_view record) {
  size_t comma = record.find(',');
  if (comma == std::string_view::npos) return std::string(record);
  return trim_left(record.substr(0, comma + 1)) + "0";
}

namespace {

// The sorted contents are written here first, then copied over the file.
std::string temporary_name(std::string_view name) {
  size_t dot = name.rfind('.');
  return std::string(name.substr(0, dot)) + ".SRT";
}

}  // namespace

void sort_storage_file(Run& run, std::string_view name) {
  const bool reset = run.command_line == "/ZERO";
  const std::string path = run.livecat(name);
  BusyIndicator busy(run.console);
  run.status("Sorting Storage File " + std::string(name));

  File storage = File::open(path, OpenMode::ReadExclusive);
  busy.advance();
  std::string first_line = storage.read_line();
  std::vector<std::string> records;
  while (!storage.at_end()) {
    busy.advance();
    records.push_back(storage.read_line());
  }

  // Under a reset every count reads as 0, so the sort would change nothing.
  if (!reset) sort_records(records, [&busy] { busy.advance(); });

  const std::string temp = run.livecat(temporary_name(name));
  File out = File::open(temp, OpenMode::WriteExclusive);
  out.write_line(reset ? run.today() : first_line);
  for (const std::string& record : records) {
    busy.advance();
    out.write_line(reset ? zeroed_record(record) : record);
  }
  out.close();

  if (int code = copy_file(temp, path); code != 0)
    throw Fault(code, "cannot replace " + path + " with its sorted copy " + temp);
  delete_file(temp);
  storage.close();
}

}  // namespace vk
