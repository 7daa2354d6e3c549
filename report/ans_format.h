// The report as a bulletin for the board's callers: code page 437 with ANSI
// colours, framed as the statistics bulletins are, in the colours of the
// COLOR CODES setting. It holds the period's top doors and top callers.
#pragma once

#include <string>
#include <string_view>

#include "report/figures.h"

namespace vk {

// Lines ended by CR LF: the clear-screen code, then the doors report and
// the callers report, each framed in 58 columns: frame and titles in the
// first colour, ranked rows in the second, ESC "[0;1m" after every line.
std::string ans_report(const ReportFigures& figures, std::string_view colour_codes);

}  // namespace vk
