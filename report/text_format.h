// The report as plain text for a terminal: 80 columns, UTF-8.
#pragma once

#include <string>

#include "report/figures.h"

namespace vk {

// Every figure of the report, in lines of at most 80 columns (a count wider
// than its column excepted), ended by LF; names in UTF-8.
std::string text_report(const ReportFigures& figures);

}  // namespace vk
