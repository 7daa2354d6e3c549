// Counting one launch in a totals file. The input's first line is the key,
// the lines after it the totals file. Every line is counted as the count
// does it: a record of the key (the text before its first comma equals the
// key, both without blanks at their ends) stays a record of the key with
// its count plus one; any other line is left as it is.
#include <cmath>
#include <string>

#include "board/totals_record.h"
#include "fuzz/fuzz_target.h"
#include "launch/drop_file.h"
#include "run/text.h"

namespace {

using vk::fuzz::blanks_off;
using vk::fuzz::require;

bool record_of(std::string_view line, std::string_view key) {
  size_t comma = line.find(',');
  return comma != std::string_view::npos && blanks_off(line.substr(0, comma)) == blanks_off(key);
}

// What follows a line's first comma.
std::string_view count_field(std::string_view line) {
  return line.substr(line.find(',') + 1);
}

void check_counted(const std::string& line, const std::string& key) {
  if (auto record = vk::TotalsRecord::parse(line))
    require(record->format() == line, "a parsed record gives back its line");
  else
    require(line.find(',') == std::string::npos, "only a line without a comma is no record");
  bool record = vk::is_record_of(line, key);
  require(record == record_of(line, key), "a record of the key is told by its first field");
  std::string counted = vk::counted_line(line, key);
  if (!record) {
    require(counted == line, "a line that is no record of the key stays as it is");
    return;
  }
  require(vk::is_record_of(counted, key), "a counted record stays a record of the key");
  std::string_view written = count_field(counted);
  require(!written.empty() && written.find_first_of(" ,") == std::string_view::npos,
          "a count is written without blanks or commas");
  require(blanks_off(counted.substr(0, counted.find(','))) == blanks_off(key),
          "the key of a counted record is unchanged");

  double before = vk::leading_number(blanks_off(count_field(line)));
  double after = vk::leading_number(written);
  if (std::nearbyint(before) == before && std::fabs(before) < 1e15) {
    require(after == before + 1, "a whole count below 1e15 goes up by exactly one");
    require(written == std::to_string(static_cast<long long>(before + 1)),
            "a whole count is written as a decimal integer");
  } else if (before >= 0 && std::isfinite(before + 1)) {
    // Fifteen significant digits are written, or all the digits of a larger count.
    require(written.find('e') == std::string_view::npos, "a count is written without exponent");
    require(std::fabs(after - (before + 1)) <= 1e-13 * (before + 1), "a count goes up by one");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> lines = vk::text_lines(vk::fuzz::input_text(data, size));
  if (lines.empty()) return 0;
  const std::string& key = lines[0];
  for (size_t i = 1; i < lines.size(); ++i) check_counted(lines[i], key);

  // A new key's first record: with a comma in the key it is not found again.
  std::string first = vk::TotalsRecord::first(key).format();
  if (key.find(',') == std::string::npos) {
    require(vk::is_record_of(first, key), "a key's first record is a record of the key");
    require(count_field(vk::counted_line(first, key)) == "2", "a first record counted gives 2");
  }
  check_counted(first, key);
  return 0;
}
