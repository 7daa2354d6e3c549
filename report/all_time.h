// The all-time part of a report: one totals file, as the bulletins see it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "report/figures.h"

namespace vk {

// The part of a totals file from its first line (the date counting runs
// from) and its records in file order: every record in the bulletins'
// order, ranked as they rank it (the sysop's record takes no rank), and the
// sum of every count.
AllTimePart all_time_part(std::string_view first_line, std::vector<std::string> records,
                          std::string_view sysop_name);

// The day of a storage file's date line, MM-DD-YYYY; nothing for any other text.
std::optional<std::int64_t> storage_date_day(std::string_view line);

}  // namespace vk
