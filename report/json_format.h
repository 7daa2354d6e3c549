// The report as JSON for scripts, in the schema docs/report-json.md
// describes (format "vk-menu-report", version 1).
#pragma once

#include <string>

#include "report/figures.h"

namespace vk {

inline constexpr int kReportJsonVersion = 1;

// One JSON object, two-blank indents, ended by LF; names in UTF-8.
std::string json_report(const ReportFigures& figures);

// A JSON string of a CP437 text: quoted, in UTF-8, `"` and `\` escaped.
std::string json_string(std::string_view cp437);

}  // namespace vk
