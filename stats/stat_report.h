// The statistics reports of the /A and /B bulletins: the callers report from
// VK-USER.STR and the doors report from VK-MENU.STR, framed in 58 columns.
// Everything here builds lines from values; bulletin_run writes them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "board/bulletin_line.h"

namespace vk {

enum class ReportPart { Callers, Doors };

// The lines of one report: `stat_lines` go to the stat file and the
// bulletin, `screen_lines` to VK-USER.SCR or VK-GAME.SCR.
struct Report {
  std::vector<std::string> stat_lines;
  std::vector<std::string> screen_lines;
};

// Builds the report of a sorted storage file from its first line (the date
// counting runs from) and its records in file order. The "Since" line and
// the total are cut to the frame's 58 columns. The sysop's own record
// (trimmed names compared exactly) takes no rank and is not listed; the
// totals count every record. `on_record` runs once per record.
Report build_report(ReportPart part, std::string_view since,
                    const std::vector<std::string>& records, std::string_view sysop_name,
                    const OutputCodes& codes, const std::function<void()>& on_record = nullptr);

}  // namespace vk
